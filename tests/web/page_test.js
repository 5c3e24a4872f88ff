// The explorer's page in headless Chromium, used as a person uses it: opened
// from file:// with the network off, commands typed into the box (page.type
// and Enter), the answers read from the page and the drawing's elements and
// links checked against the ring. Every request the page makes other than
// the page itself fails the test.
//
//   node page_test.js PAGE.html GOLDEN_DIR WORK_DIR
//
// Needs Chromium (/usr/bin/chromium, or CHROMIUM) and puppeteer-core (npm ci
// in tests/web); without either it skips, status 77, saying why. With
// LISTADUPLAENC_EXPLORER naming a native exploraduplaenc, executar() is also
// compared with that program's own run of the scripts. The screenshots land
// in WORK_DIR.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { pathToFileURL } = require('url');

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

const [pagePath, goldenDir, workDir] = process.argv.slice(2);
if (!pagePath || !goldenDir || !workDir) {
  console.error('usage: node page_test.js PAGE.html GOLDEN_DIR WORK_DIR');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(chromium)) {
  skip(`no Chromium at ${chromium} (Debian: apt-get install chromium)`);
}
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  skip('puppeteer-core is not installed: PUPPETEER_SKIP_DOWNLOAD=1 npm ci in tests/web');
}
if (!fs.existsSync(pagePath)) {
  console.error(`no page at ${pagePath}`);
  process.exit(1);
}
fs.mkdirSync(workDir, { recursive: true });
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

// ---- The page, opened offline ----------------------------------------------

let browser;
const foreignRequests = [];
// The pages a group opened: none may log an error or a warning (a request
// the page's own policy refused is one).
let openedPages = [];

async function open(fragment = '', { width = 1400, height = 900, mobile = false, ready = true,
                                      before = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: mobile, hasTouch: mobile });
  if (before !== null) {
    await page.evaluateOnNewDocument(before);
  }
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url().split('#')[0];
    if (url === pageUrl) {
      request.continue();
    } else {
      foreignRequests.push(url.slice(0, 120));
      request.abort();
    }
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(message.text().slice(0, 300));
    }
  });
  page.problems = problems;
  openedPages.push(page);
  await page.setOfflineMode(true);
  await page.goto(pageUrl + fragment);
  if (ready) {
    await page.evaluate(() => window.explorador.pronto);
  }
  return page;
}

async function type(page, line) {
  await page.type('#comando', line);
  await page.keyboard.press('Enter');
}

async function typeAll(page, lines) {
  for (const line of lines) {
    await type(page, line);
  }
}

// The drawing as data: the elements on the circle and every link.
function drawing(page, where = '#desenho') {
  return page.evaluate((where) => {
    const root = document.querySelector(where);
    return {
      elements: [...root.querySelectorAll('g.elemento:not(.aparte)')].map((g) => ({
        position: g.dataset.posicao, key: g.dataset.chave })),
      apart: [...root.querySelectorAll('g.elemento.aparte')].map((g) => g.dataset.chave),
      links: [...root.querySelectorAll('path.ligacao')].map((p) => ({
        from: p.dataset.de, link: p.dataset.ligacao, to: p.dataset.para,
        breaks: p.classList.contains('quebrada'), changed: p.classList.contains('mudou') })),
    };
  }, where);
}

// The last line of the log: what was typed, the answers, the errors, and
// whether it is shown as refused (red).
function lastStep(page) {
  return page.evaluate(() => {
    const item = document.querySelector('#historico li:last-child');
    const errors = item.querySelector('pre.erros');
    return {
      typed: item.querySelector('.linha').textContent,
      out: item.querySelector('pre.saida') ? item.querySelector('pre.saida').textContent : '',
      err: errors ? errors.textContent : '',
      refused: item.classList.contains('recusado'),
      errorColour: errors ? getComputedStyle(errors).color : '',
    };
  });
}

function link(d, from, which) {
  return d.links.find((l) => l.from === from && l.link === which);
}

// ---- Checks ------------------------------------------------------------------

let passed = 0;
let failed = 0;
let current = '';
const failures = [];

function check(condition, what, detail) {
  if (!condition) {
    failures.push(`${current}: ${what}${detail === undefined ? '' : `\n    ${JSON.stringify(detail)}`}`);
    throw new Error('check failed');
  }
}

function equal(actual, expected, what) {
  check(JSON.stringify(actual) === JSON.stringify(expected), what,
        { actual, expected });
}

// A sound ring of these keys, as drawn: positions in order, each next to the
// one after (the last to the first), each prev to the one before, the
// header's next to the first, nothing broken.
function expectSoundRing(d, keys, what) {
  equal(d.elements, keys.map((k, i) => ({ position: String(i), key: String(k) })),
        `${what}: the elements in ring order`);
  const n = keys.length;
  const expected = [{ from: 'cabeca', link: 'next', to: n === 0 ? 'nulo' : '0' }];
  for (let i = 0; i < n; ++i) {
    expected.push({ from: String(i), link: 'next', to: String((i + 1) % n) });
    expected.push({ from: String(i), link: 'prev', to: String((i - 1 + n) % n) });
  }
  const shown = d.links.filter((l) => !/^a/.test(l.from))
    .map((l) => ({ from: l.from, link: l.link, to: l.to }));
  const order = (a, b) => JSON.stringify(a) < JSON.stringify(b) ? -1 : 1;
  equal(shown.sort(order), expected.sort(order), `${what}: every link`);
  check(d.links.every((l) => /^a/.test(l.from) || !l.breaks),
        `${what}: no link of the ring marked quebrada`, d.links);
}

const groups = [];
function group(name, body) {
  groups.push({ name, body });
}

group('the page opens offline and is ready, in Portuguese, with the engine\'s help', async () => {
  const page = await open();
  equal(await page.evaluate(() => document.documentElement.lang), 'pt-BR', 'the page\'s language');
  check(!(await page.$eval('#comando', (e) => e.disabled)), 'the box takes commands');
  const commands = await page.$$eval('#comandos button', (b) => b.map((x) => x.dataset.comando));
  for (const name of ['inserir', 'remover', 'pop', 'ligar', 'verificar', 'passos', 'ajuda', 'sair']) {
    check(commands.includes(name), `a help button for ${name}`, commands);
  }
  // A button shows what ajuda COMANDO says, and puts the command in the box.
  await page.click('#comandos button[data-comando="ligar"]');
  const explained = await page.$eval('#explicacao', (e) => e.textContent);
  check(explained.startsWith('ligar I next|prev J\n') && explained.includes('exemplo: ligar 1 next 0'),
        'ligar\'s button shows ajuda ligar', explained);
  equal(await page.$eval('#comando', (e) => e.value), 'ligar ', 'the box after the button');
  const d = await drawing(page);
  equal(d.elements, [], 'no element before any command');
  equal(page.problems, [], 'no error or warning in the console');
  await page.close();
});

group('typed commands: the answers as text and the ring drawn as the links are', async () => {
  const page = await open();
  await typeAll(page, ['inserir 10 dez', 'inserir 20 vinte']);
  expectSoundRing(await drawing(page), [10, 20], 'two elements');
  await type(page, 'inserir 30 trinta');
  const d = await drawing(page);
  expectSoundRing(d, [10, 20, 30], 'three elements');
  // Appending writes the new element's links, the old last one's next and
  // the first one's prev: those and only those are marked as changed.
  equal(d.links.filter((l) => l.changed).map((l) => `${l.from}.${l.link}`).sort(),
        ['0.prev', '1.next', '2.next', '2.prev'], 'the links inserir changed (mudou)');
  const answers = [['busca 20', 'sim\n'], ['busca 99', 'nao\n'], ['tamanho', '3\n'],
                   ['exibirlista', '10 20 30 \n'], ['getnth 1', '20 vinte\n'],
                   ['verificar', 'anel correto\n']];
  for (const [line, expected] of answers) {
    await type(page, line);
    const step = await lastStep(page);
    equal([step.typed, step.out, step.err, step.refused], [`lista> ${line}`, expected, '', false],
          `the answer to ${line}`);
  }
  expectSoundRing(await drawing(page), [10, 20, 30], 'after the questions');
  check(!(await drawing(page)).links.some((l) => l.changed), 'a question changes no link');
  // A removal: the element handed back is drawn apart.
  await type(page, 'remover 20');
  const removed = await drawing(page);
  expectSoundRing(removed, [10, 30], 'after remover 20');
  equal(removed.apart, ['20'], 'the removed element, drawn apart');
  await page.screenshot({ path: path.join(workDir, 'digitado.png') });
  await page.close();
});

group('a broken link, then a refused line in red with the list unchanged', async () => {
  const page = await open();
  await typeAll(page, ['inserir 1 um', 'inserir 2 dois', 'inserir 3 tres', 'ligar 2 prev 0']);
  const broken = await drawing(page);
  const written = link(broken, '2', 'prev');
  equal(written, { from: '2', link: 'prev', to: '0', breaks: true, changed: true },
        'the link ligar wrote: quebrada and mudou');
  // 1's next still points at 2, whose prev no longer points back.
  equal(link(broken, '1', 'next'), { from: '1', link: 'next', to: '2', breaks: true, changed: false },
        'the link left without its partner: quebrada');
  equal(link(broken, '0', 'next').breaks, false, 'a link still answered stays whole (0 next 1)');
  await type(page, 'verificar');
  const verdict = await lastStep(page);
  equal(verdict.out,
        'elemento 2 (e3, chave 3): o prev é o elemento 0 (e1, chave 1), mas o next do elemento 0 é o elemento 1 (e2, chave 2)\n',
        'what verificar says');
  const before = await drawing(page);
  // In the page a message goes without the program's name before it.
  for (const [line, message] of [
    ['tamanho', 'tamanho recusado, o anel está quebrado: elemento 2 (e3, chave 3): o prev é o elemento 0 (e1, chave 1), mas o next do elemento 0 é o elemento 1 (e2, chave 2)\n'],
    ['desconhecido', 'comando desconhecido: \'desconhecido\' (ajuda lista os comandos)\n'],
  ]) {
    await type(page, line);
    const step = await lastStep(page);
    equal([step.out, step.err, step.refused], ['', message, true], `${line}: refused, its message`);
    equal(step.errorColour, 'rgb(179, 18, 27)', `${line}: the message in red`);
    const after = await drawing(page);
    equal(after.elements, before.elements, `${line}: the same elements`);
    equal(after.links.map((l) => [l.from, l.link, l.to, l.breaks]),
          before.links.map((l) => [l.from, l.link, l.to, l.breaks]), `${line}: the same links`);
  }
  await page.screenshot({ path: path.join(workDir, 'recusado.png') });
  await page.close();
});

group('history on the arrow keys', async () => {
  const page = await open();
  await typeAll(page, ['inserir 1 um', 'tamanho', 'busca 1']);
  await page.type('#comando', 'meio digitado');
  const value = () => page.$eval('#comando', (e) => e.value);
  const seen = [];
  for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
    await page.keyboard.press(key);
    seen.push(await value());
  }
  equal(seen, ['busca 1', 'tamanho', 'inserir 1 um', 'inserir 1 um', 'tamanho', 'busca 1',
               'meio digitado'], 'the box after each arrow');
  // A line brought back runs again as typed.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  equal((await lastStep(page)).out, '1\n', 'tamanho, brought back and run');
  await page.close();
});

group('back and forward through the session, and the address holding it', async () => {
  const page = await open();
  await typeAll(page, ['inserir 10 dez', 'inserir 20 vinte', 'inserir 30 trinta']);
  const keys = async () => (await drawing(page)).elements.map((e) => e.key);
  await page.click('#voltar');
  equal(await keys(), ['10', '20'], 'one back');
  await page.click('#voltar');
  equal(await keys(), ['10'], 'two back');
  await page.click('#avancar');
  equal(await keys(), ['10', '20'], 'one forward');
  // A command typed now drops the one undone.
  await type(page, 'inserir 40 quarenta');
  expectSoundRing(await drawing(page), [10, 20, 40], 'a command after going back');
  check(await page.$eval('#avancar', (e) => e.disabled), 'nothing to go forward to');
  equal(await page.$$eval('#historico li', (l) => l.length), 3, 'the log without the dropped line');
  const hash = await page.evaluate(() => location.hash);
  equal(decodeURIComponent(hash), '#sessao=inserir 10 dez\ninserir 20 vinte\ninserir 40 quarenta',
        'the address holds the lines in effect');
  // The names follow the session: e3 was dropped, so 40 is e3 again.
  await type(page, 'ligar e3 next e1');
  equal(link(await drawing(page), '2', 'next').to, '0', 'ligar e3 next e1');
  await page.close();
});

group('a session sent as a link is replayed on opening', async () => {
  const lines = ['inserir 5 cinco', 'inserir 6 seis', 'inserir 7 sete', 'ligar 1 next 1',
                 '# um comentário', 'busca 6'];
  const page = await open('#sessao=' + encodeURIComponent(lines.join('\n')));
  const log = await page.$$eval('#historico li', (items) => items.map((i) => i.querySelector('.linha').textContent));
  equal(log, lines.map((l) => `lista> ${l}`), 'every line of the link in the log');
  const step = await lastStep(page);
  equal([step.refused, step.err.startsWith('busca recusada, o anel está quebrado')],
        [true, true], 'busca refused on the broken ring');
  const d = await drawing(page);
  // Along next the ring is 0, 1, 1...: 7 is no longer reached.
  equal(d.elements.map((e) => e.key), ['5', '6'], 'the elements the walk along next reaches');
  equal(link(d, '1', 'next'), { from: '1', link: 'next', to: '1', breaks: true, changed: false },
        'the link the session broke');
  // Opening another link in the same tab replays that one instead.
  await page.evaluate(() => { location.hash = '#sessao=' + encodeURIComponent('inserir 8 oito'); });
  await page.waitForFunction(() => document.querySelectorAll('#historico li').length === 1);
  expectSoundRing(await drawing(page), [8], 'the other link');
  await page.close();
});

group('passos: each write with its line of C++ and its picture, the link written marked', async () => {
  const page = await open();
  await typeAll(page, ['inserir 1 um', 'passos', 'inserir 2 dois']);
  const step = await lastStep(page);
  check(step.out.startsWith('  passo 1: novo.next: nulo -> novo\n'), 'the passo lines in the answer', step.out);
  const writes = await page.$$eval('#escritas li.escrita', (items) => items.map((i) => ({
    step: i.querySelector('.passo-escrito').textContent,
    code: i.querySelector('.codigo').textContent,
    changed: [...i.querySelectorAll('path.ligacao.mudou')].map((p) => `${p.dataset.de}.${p.dataset.ligacao}`),
  })));
  equal(writes.length, 6, 'one frame a write of inserir on a ring of one');
  equal(writes.map((w) => w.step), step.out.trimEnd().split('\n').map((l) => l.trim()),
        'the frames in the order of the passo lines');
  for (const write of writes) {
    check(/listaduplaenc\.cpp:\d+/.test(write.code), 'each frame beside its line of C++', write);
    equal(write.changed.length, 1, `one link marked in the frame of ${write.step}`);
  }
  expectSoundRing(await drawing(page), [1, 2], 'the ring after passos and inserir');
  await page.screenshot({ path: path.join(workDir, 'passos.png'), fullPage: true });
  // Each walk as the terminal shows it, labelled by whose walk it is, in its
  // place among the writes: remover's four, before its two writes.
  await typeAll(page, ['inserir 3 tres', 'remover 2']);
  const items = await page.$$eval('#escritas li', (all) => all.map((i) =>
    i.classList.contains('comparacao') ? i.textContent : i.querySelector('.passo-escrito').textContent));
  equal(items, [
    'compara (Busca, pelas duas pontas): e1 pela frente, e3 por trás, e2 pela frente',
    'compara (tamanho, contando): e1 pela frente, e2 pela frente, e3 pela frente',
    'compara (remover, o primeiro): e1 pela frente',
    'compara (remover, pelas duas pontas): e1 pela frente, e3 por trás, e2 pela frente',
    'passo 1: e1.next: e2 -> e3',
    'passo 2: e3.prev: e2 -> e1',
  ], 'the walks and the writes of remover, as the terminal shows them');
  await page.screenshot({ path: path.join(workDir, 'passos-remover.png'), fullPage: true });
  await page.close();
});

// The lines of a script as exploraduplaenc reads them.
function scriptLines(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  if (lines[lines.length - 1] === '') {
    lines.pop();
  }
  if (lines.length > 0 && lines[0].startsWith('\uFEFF')) {
    lines[0] = lines[0].slice(1);
  }
  return lines;
}

group('executar() writes what exploraduplaenc --sem-desenho writes', async () => {
  const native = process.env.LISTADUPLAENC_EXPLORER;
  // The student's C++ too: the three classic removals and the refusals.
  for (const [name, errors, status] of [['sessao', 'sessao.erros.txt', 1], ['anel-de-tres', null, 0],
                                        ['codigo-remover', null, 0],
                                        ['codigo-delete-antes', 'codigo-delete-antes.erros.txt', 1],
                                        ['codigo-esquecido', 'codigo-esquecido.erros.txt', 1],
                                        ['codigo-recusas', 'codigo-recusas.erros.txt', 1]]) {
    const script = path.join(goldenDir, `${name}.txt`);
    let expected;
    if (native) {
      let result;
      try {
        result = { out: execFileSync(native, ['--sem-desenho', script], { stdio: ['ignore', 'pipe', 'pipe'] }), status: 0 };
      } catch (error) {
        result = { out: error.stdout, err: error.stderr, status: error.status };
      }
      expected = { out: result.out.toString('utf8'), err: (result.err || Buffer.alloc(0)).toString('utf8'), status: result.status };
    } else {
      expected = {
        out: fs.readFileSync(path.join(goldenDir, `${name}.sem-desenho.txt`), 'utf8'),
        err: errors === null ? '' : fs.readFileSync(path.join(goldenDir, errors), 'utf8'),
        status,
      };
    }
    const page = await open();
    const got = await page.evaluate((lines) => {
      const out = [];
      const err = [];
      let allGood = true;
      const box = document.getElementById('comando');
      for (let i = 0; i < lines.length && !box.disabled; ++i) {
        const step = window.explorador.executar(lines[i], i + 1);
        out.push(step.saida);
        err.push(step.erros);
        allGood = step.ok && allGood;
      }
      return { out: out.join(''), err: err.join(''), status: allGood ? 0 : 1 };
    }, scriptLines(script));
    equal(got.out, expected.out, `${name}: saida, line by line, is the program's standard output`);
    equal(got.err, expected.err, `${name}: erros is its standard error`);
    equal(got.status, expected.status, `${name}: a line refused where the program says so`);
    if (name === 'sessao') {
      // The script ends with sair, as the program's session does: no line
      // after it runs, as none is read.
      const after = await page.evaluate(() => {
        try {
          window.explorador.executar('inserir 5 depois de sair');
          return 'ran';
        } catch (error) {
          return error.message;
        }
      });
      equal(after, 'a sessão terminou (sair): recomece para continuar', 'executar after sair');
      await page.close();
      continue;
    }
    // As typed, a message names no line.
    const typed = await page.evaluate(() => window.explorador.executar('getnth -1'));
    await page.close();
    if (name === 'anel-de-tres') {
      equal(typed, { ok: false, saida: '', erros: 'exploraduplaenc: getnth: a posição deve ser 0 ou mais, não -1\n' },
            'executar of a line as typed');
    }
  }
});

// The code panel as the page shows it: each line of the block, the current
// one highlighted, the next one marked, a refused one in red with its message.
function codePanel(page) {
  return page.evaluate(() => ({
    lines: [...document.querySelectorAll('#linhas-codigo li')].map((li) => ({
      text: li.firstChild.textContent,
      current: li.classList.contains('atual'),
      next: li.classList.contains('seguinte'),
      refused: li.classList.contains('recusada'),
      message: li.querySelector('.mensagem') ? li.querySelector('.mensagem').textContent : '',
    })),
    status: document.getElementById('estado-codigo').textContent,
    log: document.querySelectorAll('#historico li').length,
    // The words of the drawing: its boxes' texts and its verdict.
    drawn: document.querySelector('#desenho svg').textContent,
  }));
}

group('the student\'s C++: typed in the box, and a block run in the code panel with Passo and Executar', async () => {
  const page = await open();
  await typeAll(page, ['inserir 10 dez', 'inserir 20 vinte', 'inserir 30 trinta', 'node* p = e2;']);
  let step = await lastStep(page);
  equal([step.typed, step.out, step.err, step.refused], ['lista> node* p = e2;', '', '', false],
        'a declaration in the box');
  check((await codePanel(page)).drawn.includes('e2 ← p'), 'the variable drawn on its node');
  await type(page, 'p->next->key');
  equal((await lastStep(page)).out, '30\n', 'a bare expression shows its value');
  await type(page, 'q->next');
  step = await lastStep(page);
  check(step.refused && step.err.includes("'q' não foi declarada (coluna 1)"), 'an unknown name refused in red', step);
  await page.close();

  // The removal that deletes first: Passo a statement at a time, then
  // Executar the rest; the block stops at the line that reads freed memory.
  const panel = await open();
  await typeAll(panel, ['inserir 10 dez', 'inserir 20 vinte', 'inserir 30 trinta']);
  const block = ['node* p = e2;', '', '// apagar primeiro: errado', 'delete p;',
                 'p->prev->next = p->next;', 'p->next->prev = p->prev;'];
  await panel.click('#painel-codigo summary');  // the panel opens
  await panel.click('#codigo');
  await panel.keyboard.type(block.join('\n'));
  await panel.click('#passo');
  let shown = await codePanel(panel);
  equal(shown.lines.map((l) => l.text), block.map((l) => (l === '' ? ' ' : l)), 'the block, line by line');
  check(shown.lines[0].current && shown.lines[3].next, 'Passo: the first statement current, the next one marked', shown);
  equal(shown.log, 4, 'the statement a step in the log');
  check(shown.drawn.includes('e2 ← p'), 'p drawn on e2');
  await panel.click('#passo');
  shown = await codePanel(panel);
  check(shown.lines[3].current && shown.lines[4].next, 'Passo: delete p; current', shown);
  check(shown.drawn.includes('apagado na linha 5') &&
        shown.drawn.includes('o next é e2 (apagado na linha 5: delete p): aponta para memória liberada'),
        'the deleted node drawn apart, and the verdict naming the link to it', shown.drawn);
  await panel.screenshot({ path: path.join(workDir, 'codigo-passo.png') });
  await panel.click('#executar');
  shown = await codePanel(panel);
  check(shown.lines[4].refused && shown.lines[4].current, 'the refused line highlighted', shown);
  equal(shown.lines[4].message,
        'exploraduplaenc: p->prev: p aponta para e2 (apagado na linha 5: delete p); ler p->prev é usar memória liberada (use after free)',
        'with its message');
  check(!shown.lines[5].current && !shown.lines[5].refused, 'nothing after it runs', shown);
  equal(shown.status, 'O bloco parou na linha 5, recusada: a lista ficou como estava antes dela.', 'the panel says where it stopped');
  equal(shown.log, 6, 'each statement its own step in the log');
  await panel.screenshot({ path: path.join(workDir, 'codigo.png') });
  // Voltar steps back a statement; the address holds the statements.
  await panel.click('#voltar');
  equal(await panel.evaluate(() => document.getElementById('legenda').textContent), 'Depois de: delete p;', 'Voltar: one statement back');
  check(decodeURIComponent(await panel.evaluate(() => location.hash)).includes('node* p = e2;\ndelete p;'),
        'the session link keeps the statements');
  await panel.close();

  // The correct block, all at once.
  const whole = await open('#sessao=' + encodeURIComponent('inserir 10 dez\ninserir 20 vinte\ninserir 30 trinta'));
  await whole.click('#painel-codigo summary');
  await whole.click('#codigo');
  await whole.keyboard.type(['node* p = e2;', 'p->prev->next = p->next;', 'p->next->prev = p->prev;', 'delete p;'].join('\n'));
  await whole.click('#executar');
  shown = await codePanel(whole);
  equal(shown.status, 'O bloco terminou (4 instruções).', 'Executar runs the whole block');
  check(!shown.drawn.includes('apagado') || shown.drawn.includes('apagado na linha 7'), 'the last step drawn', shown.drawn);
  equal(await whole.evaluate(() => window.explorador.executar('lista.ExibirLista();')),
        { ok: true, saida: '10 30 \n', erros: '' }, 'executar runs a statement');
  expectSoundRing(await drawing(whole), [10, 30], 'the ring after the block');
  await whole.close();
});

group('when memory runs out the page shows the report, stops, and starts again', async () => {
  const page = await open();
  // The engine's memory may no longer grow: its first 4 MiB fill up, and an
  // allocation fails as it would at the stated limit.
  const aborted = await page.evaluate(() => {
    const grow = WebAssembly.Memory.prototype.grow;
    WebAssembly.Memory.prototype.grow = function () { throw new RangeError('no more memory'); };
    window.restoreGrow = () => { WebAssembly.Memory.prototype.grow = grow; };
    const text = 'x'.repeat(4000);
    for (let i = 0; i < 20000; ++i) {
      const step = window.explorador.executar(`inserir ${i} ${text}`);
      if (!document.getElementById('falha').hidden) {
        return { at: i, step };
      }
    }
    return null;
  });
  check(aborted !== null, 'the engine ran out of memory');
  // Which allocation fails first is up to the allocator: inserir's own (its
  // report, then the abort) or one of the engine's (the step says so).
  const report = await page.$eval('#relato', (e) => e.textContent);
  check(report.includes('[listaenc::inserir(int)]: Erro durante alocacao da area de armazenamento!') ||
        report === 'exploraduplaenc: memória esgotada\n', 'the report shown', report);
  console.log(`  memory ran out at inserir number ${aborted.at + 1}: ${JSON.stringify(report)}`);
  equal(aborted.step.ok, false, 'executar says the line failed');
  check(await page.$eval('#comando', (e) => e.disabled), 'no command taken any more');
  await page.screenshot({ path: path.join(workDir, 'sem-memoria.png') });
  await page.evaluate(() => window.restoreGrow());
  await page.click('#reiniciar');
  await page.waitForFunction(() => !document.getElementById('comando').disabled);
  check(await page.$eval('#falha', (e) => e.hidden), 'the report put away');
  await typeAll(page, ['inserir 1 um', 'tamanho']);
  equal((await lastStep(page)).out, '1\n', 'a new list after starting again');
  expectSoundRing(await drawing(page), [1], 'the ring after starting again');
  await page.close();
});

// ---- The page for every student ----------------------------------------------

const logLines = (page) => page.$$eval('#historico li .linha', (l) => l.map((x) => x.textContent));
const notice = (page) => page.$eval('#aviso', (e) => (e.hidden ? '' : e.textContent));
const caption = (page) => page.$eval('#legenda', (e) => e.textContent);
const hashOf = (page) => page.evaluate(() => location.hash);
const keysDrawn = async (page) => (await drawing(page)).elements.map((e) => e.key);

group('a damaged link keeps the lines before the damage, says which line and why, and stays in the address', async () => {
  const two = encodeURIComponent('inserir 1 um\ninserir 2 dois');
  for (const [name, fragment, kept, number, why] of [
    ['cut inside a %20, as chat programs cut links', `${two}%0Ainserir%203%20tr%2`, 2, 3, 'incompleto'],
    ['Latin-1 bytes', `${two}%0Ainserir%203%20a%E7%E3o%0Atamanho`, 2, 3, 'UTF-8'],
    ['a stray %FF', `${two}%0A%FF`, 2, 3, 'UTF-8'],
    ['nothing readable', '%E7', 0, 1, 'UTF-8'],
  ]) {
    const page = await open('#sessao=' + fragment);
    equal(await logLines(page), ['lista> inserir 1 um', 'lista> inserir 2 dois'].slice(0, kept),
          `${name}: the lines before the damage, replayed`);
    equal(await keysDrawn(page), ['1', '2'].slice(0, kept), `${name}: their ring`);
    const said = await notice(page);
    check(said.includes(`A linha ${number} do endereço não pôde ser lida`) && said.includes(why),
          `${name}: which line could not be read, and why`, said);
    equal(await hashOf(page), '#sessao=' + fragment, `${name}: the address as it was opened`);
    if (kept === 2) {
      await page.click('#copiar');
      equal(await page.$eval('#link', (e) => e.value), `explorador.html#sessao=${two}`,
            `${name}: Copiar link gives the lines that were read`);
      if (name.startsWith('cut')) {
        await page.screenshot({ path: path.join(workDir, 'link-danificado.png') });
      }
      // A command typed now makes the address the session again.
      await type(page, 'tamanho');
      equal(decodeURIComponent(await hashOf(page)), '#sessao=inserir 1 um\ninserir 2 dois\ntamanho',
            `${name}: the address after a command`);
      equal(await notice(page), said, `${name}: what was said stays`);
    }
    await page.close();
  }
});

// Records, from the page's own start, each progress message of a replay, and
// with `halt`, clicks Parar on the first one.
function watchOpening(halt) {
  return `window.seen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('estado');
      new MutationObserver(() => {
        if (status.textContent.startsWith('Abrindo')) {
          window.seen.push(status.textContent);
          if (${halt} && window.seen.length === 1) {
            document.getElementById('parar').click();
          }
        }
      }).observe(status, { childList: true, characterData: true, subtree: true });
    });`;
}

group('a long link opens a slice at a time with its progress, and Parar stops it', async () => {
  const lines = Array.from({ length: 4000 }, (_, i) => `inserir ${i} t${i}`);
  const fragment = '#sessao=' + encodeURIComponent(lines.join('\n'));
  let page = await open(fragment, { before: watchOpening(false) });
  const seen = await page.evaluate(() => window.seen);
  // The last slice's message gives way to "Pronto" before an observer runs.
  const counts = seen.map((text) => Number(/linha (\d+) de 4000/.exec(text)[1]));
  check(counts.length >= 2 && counts.every((n, k) => k === 0 || n > counts[k - 1]),
        'the progress shown slice after slice, the page drawn between them', seen.slice(0, 3));
  equal((await logLines(page)).length, 4000, 'every line in the log');
  equal(await caption(page), 'Depois de: inserir 3999 t3999', 'the ring after the last line');
  check(await page.$eval('#abertura', (e) => e.hidden), 'the progress put away');
  equal(await hashOf(page), fragment, 'the address unchanged');
  await page.click('#voltar');
  equal(await caption(page), 'Depois de: inserir 3998 t3998', 'Voltar: the ring before, drawn when shown');
  equal((await drawing(page)).links.filter((l) => l.breaks).length, 0, 'a sound ring');
  await page.close();

  page = await open(fragment, { before: watchOpening(true) });
  const replayed = (await logLines(page)).length;
  check(replayed > 0 && replayed < 4000, 'Parar stops the opening after a slice', replayed);
  check((await notice(page)).startsWith(`Abertura interrompida: ${replayed} das 4000 linhas`),
        'what was opened, said', await notice(page));
  equal(await caption(page), `Depois de: inserir ${replayed - 1} t${replayed - 1}`,
        'the ring after the last line replayed');
  equal(await hashOf(page), fragment, 'the address as it was opened');
  check(!(await page.$eval('#comando', (e) => e.disabled)), 'the box takes commands');
  await page.close();
});

group('a link with sair stops there, as the terminal does', async () => {
  const fragment = '#sessao=' + encodeURIComponent('inserir 1 um\nsair\ninserir 2 dois\ntamanho');
  const page = await open(fragment);
  equal(await logLines(page), ['lista> inserir 1 um', 'lista> sair'], 'no line after sair runs');
  equal(await keysDrawn(page), ['1'], 'the ring at sair');
  check((await notice(page)).includes('mais 2 linhas depois de sair'), 'the lines left, said',
        await notice(page));
  equal(await hashOf(page), fragment, 'the address as it was opened');
  check(await page.$eval('#comando', (e) => e.disabled), 'the session is over');
  await page.close();
});

// Where an element is on the screen: [top, bottom, left, right].
function placeOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return [r.top, r.bottom, r.left, r.right];
  });
}

const inView = ([top, bottom, left, right], width, height) =>
  top >= 0 && left >= 0 && bottom <= height + 0.5 && right <= width + 0.5;

group('on a 360 px phone the box, the last answer and the ring share the screen', async () => {
  const [width, height] = [360, 740];
  const page = await open('', { width, height, mobile: true });
  const lines = ['inserir 10 dez', 'inserir 20 vinte', 'tamanho'];
  for (let i = 3; i < 12; ++i) {
    lines.push(i % 3 === 0 ? 'busca 20' : `inserir ${i}0 n${i}`);
  }
  for (const [count, shot] of [[3, null], [12, 'telefone.png']]) {
    await typeAll(page, lines.slice(count === 3 ? 0 : 3, count));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    equal(await page.evaluate(() => document.documentElement.scrollWidth), width,
          `${count} commands: the page as wide as the screen`);
    check(inView(await placeOf(page, '#comando'), width, height), `${count} commands: the box in view`);
    check(inView(await placeOf(page, '#historico li:last-child'), width, height),
          `${count} commands: the last answer in view`, await placeOf(page, '#historico li:last-child'));
    const ring = await placeOf(page, '#desenho svg');
    check(inView(ring, width, height), `${count} commands: the whole ring in view`, ring);
    if (shot) {
      await page.screenshot({ path: path.join(workDir, shot) });
    }
  }
  // A tapped command's explanation comes into view.
  await page.tap('#comandos button[data-comando="remover"]');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const explained = await placeOf(page, '#explicacao');
  check(explained[0] >= 0 && explained[0] < height, 'the explanation in view', explained);
  equal(await page.$eval('#comando', (e) => e.value), 'remover ', 'the command put in the box');
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  equal(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [],
        'no violation on the phone either');
  await page.close();
});

group('at 1024, 1280 and 1366 px the ring is in view and its text as large as the page\'s', async () => {
  const four = 'inserir 10 dez\ninserir 20 vinte\ninserir 30 trinta\nremover 20';
  for (const [width, height] of [[1366, 768], [1280, 800], [1024, 768]]) {
    const page = await open('#sessao=' + encodeURIComponent(four), { width, height });
    const ring = await placeOf(page, '#desenho svg');
    check(inView(ring, width, height), `${width}: the ring in view`, ring);
    const box = await placeOf(page, '#comando');
    const panel = await placeOf(page, '#conversa');
    check(box[3] <= panel[3], `${width}: the box inside its panel`, { box, panel });
    const sizes = await page.evaluate(() => {
      const svg = document.querySelector('#desenho svg');
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      const texts = [...svg.querySelectorAll('text')].map((t) =>
        parseFloat(t.getAttribute('font-size') || svg.getAttribute('font-size')) * scale);
      return { least: Math.min(...texts), body: parseFloat(getComputedStyle(document.body).fontSize) };
    });
    if (width === 1366) {
      check(sizes.least >= sizes.body - 0.05, 'every text of the drawing as large as the body text', sizes);
      await page.screenshot({ path: path.join(workDir, 'tela-1366.png') });
    }
    // A correctly removed element's own links, left as they were, are not red.
    const apart = (await drawing(page)).links.filter((l) => /^a/.test(l.from));
    equal(apart.map((l) => [l.from, l.link, l.to, l.breaks]),
          [['a0', 'next', '1', false], ['a0', 'prev', '0', false]], `${width}: the removed element's links`);
    await page.close();
  }
  const twenty = Array.from({ length: 20 }, (_, i) => `inserir ${i + 1} n${i + 1}`).join('\n');
  const page = await open('#sessao=' + encodeURIComponent(twenty), { width: 1366, height: 768 });
  check(inView(await placeOf(page, '#desenho svg'), 1366, 768), 'a 20-element ring in view');
  equal((await drawing(page)).elements.length, 20, 'all 20 drawn');
  await page.screenshot({ path: path.join(workDir, 'anel-de-20.png') });
  await page.close();
});

group('a long text is cut in the drawing and whole in the log; blanks are drawn as typed', async () => {
  const page = await open('', { width: 1366, height: 768 });
  const long = 'palavra '.repeat(37) + 'fim';
  await typeAll(page, ['inserir 1 um', `inserir 2 ${long}`, 'inserir 3 a b', 'inserir 4 a    b']);
  const seen = await page.evaluate(() => {
    const svg = document.querySelector('#desenho svg');
    const box = (key) => svg.querySelector(`g.elemento[data-chave="${key}"]`);
    const last = (key) => [...box(key).querySelectorAll('text > tspan')].pop();
    return {
      width: svg.viewBox.baseVal.width,
      cut: last('2').textContent,
      title: box('2').querySelector('title').textContent,
      one: last('3').getComputedTextLength(),
      four: last('4').getComputedTextLength(),
    };
  });
  check(seen.width < 1000, 'the drawing keeps its size', seen.width);
  check(seen.cut.endsWith('…"') && seen.cut.length <= 24, 'the text cut with an ellipsis', seen.cut);
  equal(seen.title, `"${long}"`, 'the whole text on hover');
  check(seen.four > seen.one + 10, 'four blanks drawn wider than one', seen);
  const log = await logLines(page);
  equal(log[1], `lista> inserir 2 ${long}`, 'the whole text in the log');
  await page.screenshot({ path: path.join(workDir, 'texto-longo.png') });
  await page.close();
});

group('a screen reader gets the ring in words, a named box, live answers and a log reached by keyboard', async () => {
  const page = await open();
  await typeAll(page, ['inserir 10 dez', 'inserir 20 vinte']);
  const said = await page.$eval('#anel-texto', (e) => e.textContent);
  check(/^Anel de 2 elementos, na ordem de next: cabeça => [^=]*e1[^=]*chave 10 "dez" => [^=]*e2[^=]*chave 20 "vinte"\./.test(said) &&
        said.includes('Todas as ligações do anel voltam.'), 'the ring in words after inserir', said);
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const nodes = [];
  (function walk(n) { nodes.push(n); (n.children || []).forEach(walk); })(tree);
  check(nodes.some((n) => n.role === 'textbox' && n.name === 'comando'), 'the box is named comando');
  check(nodes.some((n) => n.role === 'image' && n.name === said), 'the drawing is an image with the words',
        nodes.filter((n) => n.role === 'image'));
  equal(await page.evaluate(() => ['historico', 'explicacao', 'anel-texto', 'posicao'].map((id) =>
    document.getElementById(id).getAttribute('aria-live'))), ['polite', 'polite', 'polite', 'polite'],
        'the answers, the help, the ring in words and the position are live regions');
  await typeAll(page, ['inserir 30 trinta', 'ligar 2 prev 0']);
  check((await page.$eval('#anel-texto', (e) => e.textContent)).includes('Ligações que não voltam: [1].next aponta para [2]; [2].prev aponta para [0].'),
        'a broken link said', await page.$eval('#anel-texto', (e) => e.textContent));
  // From the box, Tab reaches the log's first line; Space shows the ring after it.
  await page.focus('#comando');
  await page.keyboard.press('Tab');
  equal(await page.evaluate(() => document.activeElement.textContent), 'lista> inserir 10 dez',
        'Tab from the box reaches the log');
  await page.keyboard.press('Space');
  equal(await caption(page), 'Depois de: inserir 10 dez', 'Space on a line of the log shows it');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  equal(await caption(page), 'Depois de: inserir 20 vinte', 'Enter on the next one');
  await page.close();
});

group('texts that look alike are told apart: format and bidirectional characters escaped', async () => {
  const page = await open();
  for (const line of ['inserir 1 ab', 'inserir 2 a\u200Bb', '# \u202E02 revomer', 'getnth 1']) {
    await page.evaluate((l) => window.explorador.executar(l), line);
  }
  const log = await logLines(page);
  equal(log.slice(0, 3), ['lista> inserir 1 ab', 'lista> inserir 2 a\\u200Bb', 'lista> # \\u202E02 revomer'],
        'the log shows the invisible characters');
  equal((await lastStep(page)).out, '2 a\\u200Bb\n', 'and so do the answers');
  equal(await page.$$eval('#historico .invisivel', (m) => m.map((x) => x.title)),
        ['caractere invisível U+200B', 'caractere invisível U+202E', 'caractere invisível U+200B'],
        'each marked as a character, not typed text');
  await page.click('#voltar');
  const texts = await page.$$eval('#desenho g.elemento', (g) => g.map((x) =>
    [...x.querySelectorAll('text > tspan')].pop().textContent));
  equal(texts, ['"ab"', '"a\\u200Bb"'], 'the drawing too');
  await page.close();
});

group('Recomeçar can be undone by Voltar', async () => {
  const page = await open();
  await typeAll(page, ['inserir 1 um', 'inserir 2 dois', 'inserir 3 tres']);
  const hash = await hashOf(page);
  await page.focus('#comando');
  await page.click('#recomecar');
  equal([await keysDrawn(page), (await logLines(page)).length, await hashOf(page)], [[], 0, ''],
        'a new list');
  check(!(await page.$eval('#voltar', (e) => e.disabled)), 'Voltar can bring it back');
  await page.click('#voltar');
  equal(await keysDrawn(page), ['1', '2', '3'], 'Voltar: the ring back');
  equal((await logLines(page)).length, 3, 'and its log');
  equal(await hashOf(page), hash, 'and its address');
  await type(page, 'ligar e3 next e1');
  equal(link(await drawing(page), '2', 'next').to, '0', 'the session goes on with its names');
  await page.click('#recomecar');
  await type(page, 'inserir 9 nove');
  await page.click('#voltar');
  await page.click('#voltar');
  equal(await keysDrawn(page), [], 'once a command is typed, the cleared session stays cleared');
  await page.close();
});

group('colour is never alone, and axe-core finds no violation after a broken ring, steps and refused lines', async () => {
  const page = await open('', { width: 1366, height: 768 });
  await typeAll(page, ['inserir 1 um', 'inserir 2 dois', 'passos', 'inserir 3 tres', 'passos',
                       'ligar 2 prev 0', 'desconhecido']);
  await page.evaluate(() => window.explorador.executar('inserir 4 ' + 'x'.repeat(5000)));
  const looks = await page.$$eval('#desenho path.ligacao, #desenho g.legenda', (parts) => parts.map((p) =>
    p.tagName === 'g' ? p.textContent : `${p.dataset.de}.${p.dataset.ligacao} ${p.getAttribute('stroke')} ${p.getAttribute('stroke-width')}`));
  check(looks.includes('2.prev #cc0000 3.5') && looks.includes('1.next #cc0000 2.6') &&
        looks.includes('0.prev #333333 1.4'), 'a broken link thicker as well as red', looks);
  check(looks.includes('vermelha e grossa: não volta, quebra o anel'), 'the legend says so', looks);
  await page.click('#voltar');
  await page.click('#voltar');
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  equal(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [],
        'no violation');
  await page.screenshot({ path: path.join(workDir, 'acessivel.png'), fullPage: true });
  await page.close();
});

group('Copiar link gives a link that opens on another computer', async () => {
  const page = await open();
  await typeAll(page, ['inserir 1 um', 'inserir 2 dois']);
  await page.click('#copiar');
  const hash = await hashOf(page);
  equal(await page.$eval('#link', (e) => e.value), 'explorador.html' + hash,
        'from a file: the page\'s name and the session, no folder of this computer');
  check((await page.$eval('footer', (e) => e.textContent)).includes('Abra a sua cópia da página'),
        'the page says how to open a received link');
  await page.close();
  // Served over http: the whole address.
  const http = require('http');
  const served = fs.readFileSync(pagePath);
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(served);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/explorador.html`;
    const remote = await browser.newPage();
    openedPages.push(Object.assign(remote, { problems: [] }));
    await remote.goto(url + '#sessao=' + encodeURIComponent('inserir 5 cinco'));
    await remote.evaluate(() => window.explorador.pronto);
    await remote.click('#copiar');
    equal(await remote.$eval('#link', (e) => e.value), url + '#sessao=inserir%205%20cinco',
          'over http: the full address');
    await remote.close();
  } finally {
    server.close();
  }
});

group('a refused or failing line changes neither the address nor the ring; an empty Enter adds nothing', async () => {
  const page = await open();
  await type(page, 'inserir 1 um');
  const hash = await hashOf(page);
  for (const [name, line, message] of [
    ['a line over the limit', 'inserir 2 ' + 'x'.repeat(5000), 'linha longa demais'],
    ['a line longer than an address holds', 'inserir 2 ' + 'y'.repeat(1000001), 'linha longa demais'],
    ['half a surrogate pair', 'inserir 3 a\uD800b', 'não é texto'],
  ]) {
    const result = await page.evaluate((l) => {
      try {
        return window.explorador.executar(l);
      } catch (error) {
        return { threw: error.message };
      }
    }, line);
    check(result.ok === false && result.erros.startsWith('exploraduplaenc: ') && result.erros.includes(message),
          `${name}: refused, as the program says it`, result);
    equal(await hashOf(page), hash, `${name}: the address unchanged`);
    equal(await keysDrawn(page), ['1'], `${name}: the ring unchanged`);
    const logged = await lastStep(page);
    check(logged.refused, `${name}: in the log, in red`);
    check(logged.typed.length < 120 && logged.typed.startsWith(`lista> ${line.slice(0, 11)}`) &&
          !logged.typed.includes('\uD800'),
          `${name}: in the log, whole (half a pair escaped) or by its start and size`,
          logged.typed.slice(0, 200));
  }
  const count = (await logLines(page)).length;
  await type(page, '');
  await type(page, '   ');
  equal((await logLines(page)).length, count, 'an empty Enter adds no line');
  equal(await hashOf(page), hash, 'nor changes the address');
  await page.close();
});

group('Voltar and Avançar step through the writes under passos and count commands, not comments', async () => {
  const page = await open('', { width: 1366, height: 768 });
  const title = await page.$eval('#comandos-titulo', (e) => [e.textContent, e.nextElementSibling.id]);
  check(title[0].startsWith('comandos (') && title[1] === 'comandos', 'the help\'s heading is followed by its list', title);
  await typeAll(page, ['inserir 1 um', '# uma nota', 'passos', 'inserir 2 dois', '# fim']);
  const where = async () => [await page.$eval('#posicao', (e) => e.textContent), await caption(page)];
  equal(await where(), ['comando 3 de 3', 'Depois de: inserir 2 dois'], 'after the session');
  const codes = await page.$$eval('#escritas .codigo', (c) => c.map((x) =>
    x.clientHeight < 2 * parseFloat(getComputedStyle(x).lineHeight)));
  check(codes.length === 6 && codes.every(Boolean), 'each line of C++ on one line', codes);
  const seen = [];
  for (let k = 0; k < 8; ++k) {
    await page.click('#voltar');
    const [position, shown] = await where();
    const marked = await page.$$eval('#desenho path.ligacao.mudou', (p) => p.length);
    seen.push(`${position} | ${shown}${shown.startsWith('Passo') ? ` | ${marked}` : ''}`);
  }
  equal(seen, ['comando 3 de 3 | Passo 6 de 6 de: inserir 2 dois | 1', 'comando 3 de 3 | Passo 5 de 6 de: inserir 2 dois | 1',
               'comando 3 de 3 | Passo 4 de 6 de: inserir 2 dois | 1', 'comando 3 de 3 | Passo 3 de 6 de: inserir 2 dois | 1',
               'comando 3 de 3 | Passo 2 de 6 de: inserir 2 dois | 1', 'comando 3 de 3 | Passo 1 de 6 de: inserir 2 dois | 1',
               'comando 2 de 3 | Depois de: passos', 'comando 1 de 3 | Depois de: inserir 1 um'],
        'Voltar: each write, then each command');
  await page.click('#avancar');
  await page.click('#avancar');
  equal(await where(), ['comando 3 de 3', 'Passo 1 de 6 de: inserir 2 dois'], 'Avançar: to the first write');
  equal(await page.$$eval('#escritas li.atual', (l) => l.length), 1, 'that write marked in the list');
  await page.screenshot({ path: path.join(workDir, 'passo-a-passo.png') });
  await page.close();
});

async function main() {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    // PAGE_TEST_ONLY=REGEX runs only the groups whose names it matches.
    const only = process.env.PAGE_TEST_ONLY ? new RegExp(process.env.PAGE_TEST_ONLY) : null;
    for (const { name, body } of groups.filter((g) => only === null || only.test(g.name))) {
      current = name;
      openedPages = [];
      const before = foreignRequests.length;
      const started = Date.now();
      try {
        await body();
        console.log(`  (${Date.now() - started} ms)`);
        check(foreignRequests.length === before, 'no request but the page itself',
              foreignRequests.slice(before));
        const logged = openedPages.flatMap((p) => p.problems);
        check(logged.length === 0, 'no error or warning in the console', logged);
        ++passed;
        console.log(`ok ${name}`);
      } catch (error) {
        ++failed;
        if (error.message !== 'check failed') {
          failures.push(`${name}: ${error.stack}`);
        }
        console.log(`FAILED ${name}`);
      }
    }
    // The picture a person sees, for looking at.
    const page = await open('#sessao=' + encodeURIComponent(
      'inserir 10 dez\ninserir 20 vinte\ninserir 30 trinta\nligar 2 prev 0\nverificar\ntamanho'));
    await page.screenshot({ path: path.join(workDir, 'explorador.png') });
    await page.close();
  } finally {
    await browser.close();
  }
  for (const failure of failures) {
    console.log(failure);
  }
  console.log(`screenshots in ${workDir}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
