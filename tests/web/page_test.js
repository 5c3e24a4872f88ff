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

async function open(fragment = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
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
  await page.evaluate(() => window.explorador.pronto);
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
  for (const [line, message] of [
    ['tamanho', 'exploraduplaenc: tamanho recusado, o anel está quebrado: elemento 2 (e3, chave 3): o prev é o elemento 0 (e1, chave 1), mas o next do elemento 0 é o elemento 1 (e2, chave 2)\n'],
    ['desconhecido', 'exploraduplaenc: comando desconhecido: \'desconhecido\' (ajuda lista os comandos)\n'],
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
  equal([step.refused, step.err.startsWith('exploraduplaenc: busca recusada, o anel está quebrado')],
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
  for (const [name, errors, status] of [['sessao', 'sessao.erros.txt', 1], ['anel-de-tres', null, 0]]) {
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

async function main() {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    for (const { name, body } of groups) {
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
