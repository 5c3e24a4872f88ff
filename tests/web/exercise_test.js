// An exercise in the explorer's page, in headless Chromium, as a student
// opens the teacher's link: the statement and the goals shown, the prepared
// ring drawn but its lines in neither the log nor the address, Voltar
// stopping at it, a command the exercise does not allow refused, Conferir
// with one goal met and one not (the button and window.explorador.conferir),
// Dica, Entregar with the student's name, the session link keeping the
// exercise, and a link to a bad file. Screenshots of the statement,
// Conferir and Entregar land in WORK_DIR.
//
//   node exercise_test.js PAGE.html EXERCISES_DIR WORK_DIR
//
// The code the page hands in is checked by a native exploraduplaenc's
// --conferir: LISTADUPLAENC_EXPLORER, or else the dev preset's build when
// there is one. Skips (77) without Chromium or puppeteer-core.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { pathToFileURL } = require('url');

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

const [pagePath, exercisesDir, workDir] = process.argv.slice(2);
if (!pagePath || !exercisesDir || !workDir) {
  console.error('usage: node exercise_test.js PAGE.html EXERCISES_DIR WORK_DIR');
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
fs.mkdirSync(workDir, { recursive: true });
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const exerciseFile = path.join(exercisesDir, 'remover-do-meio.txt');
// The link --link writes: the file, without CR, in base 64 for addresses.
const exerciseText = fs.readFileSync(exerciseFile, 'utf8').replace(/\r\n/g, '\n');
const exerciseLink = '#exercicio=' + Buffer.from(exerciseText, 'utf8').toString('base64url');

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) {
    ++failures;
    if (detail !== undefined) {
      console.log('     ' + JSON.stringify(detail));
    }
  }
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 900 });
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') {
        problems.push(m.text().slice(0, 300));
      }
    });
    await page.setOfflineMode(true);
    await page.goto(pageUrl + exerciseLink);
    await page.evaluate(() => window.explorador.pronto);

    // ---- The statement and the prepared ring ----
    const shown = await page.evaluate(() => ({
      hidden: document.querySelector('#exercicio').hidden,
      title: document.querySelector('#exercicio-titulo').textContent,
      statement: document.querySelector('#exercicio-enunciado').textContent,
      goals: [...document.querySelectorAll('#metas li')].map((li) => li.textContent),
      allowed: document.querySelector('#exercicio-permitido').textContent,
      log: document.querySelectorAll('#historico li').length,
      keys: [...document.querySelectorAll('#desenho g.elemento:not(.aparte)')].map((g) => g.dataset.chave),
      caption: document.querySelector('#legenda').textContent,
      hash: location.hash,
    }));
    check(!shown.hidden && shown.title === 'Tire o 20 do anel', 'the title is shown', shown.title);
    check(shown.statement.startsWith('O anel tem 10, 20 e 30, e p aponta para o 20.'), 'the statement is shown');
    check(shown.goals.length === 6 && shown.goals[0] === 'o anel correto com 10 30, nesta ordem' &&
          shown.goals[1] === 'e2 liberado com delete', 'the goals are listed in words', shown.goals);
    check(shown.allowed === 'Permitido: c++, verificar, exibirlista.', 'what is allowed is said', shown.allowed);
    check(shown.log === 0, 'the preparation is not in the log', shown.log);
    check(JSON.stringify(shown.keys) === '["10","20","30"]', 'the prepared ring is drawn', shown.keys);
    check(shown.caption === 'O anel que o exercício preparou.', 'the caption names the prepared ring', shown.caption);
    check(shown.hash === exerciseLink, 'the address holds the exercise only', shown.hash.slice(0, 60));
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(workDir, 'exercicio-enunciado.png') });

    // ---- A command the exercise does not allow ----
    const refused = await page.evaluate(() => window.explorador.executar('remover 20'));
    check(!refused.ok && refused.erros.includes('remover não é permitido neste exercício'),
          'a command not allowed is refused', refused);

    // ---- Two of the three lines: one goal met, others not ----
    await page.type('#comando', 'p->prev->next = p->next;');
    await page.keyboard.press('Enter');
    await page.type('#comando', 'p->next->prev = p->prev;');
    await page.keyboard.press('Enter');
    await page.click('#conferir');
    const checked = await page.evaluate(() => ({
      items: [...document.querySelectorAll('#metas li')].map((li) => ({
        met: li.className, why: li.querySelector('.porque') ? li.querySelector('.porque').textContent : '' })),
      status: document.querySelector('#estado-exercicio').textContent,
      api: window.explorador.conferir(),
    }));
    check(checked.items[0].met === 'cumprida', 'Conferir: the ring goal is met', checked.items[0]);
    check(checked.items[1].met === 'falta' && checked.items[1].why === 'e2 não foi liberado',
          'Conferir: e2 not freed, and why', checked.items[1]);
    check(checked.api.certo === false && checked.api.metas.length === 6 &&
          checked.api.metas[1].meta === 'liberado e2' && checked.api.metas[1].certo === false &&
          checked.api.metas[1].porque === 'e2 não foi liberado' && checked.api.metas[0].certo === true,
          'conferir() gives {certo, metas: [{meta, certo, porque}]}', checked.api);
    check(checked.status === '5 de 6 metas cumpridas.', 'Conferir says how many', checked.status);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(workDir, 'exercicio-conferir.png') });

    // ---- The session link keeps the exercise; Voltar stops at the prepared ring ----
    const address = await page.evaluate(() => location.hash);
    check(address.startsWith(exerciseLink + '&sessao=') &&
          decodeURIComponent(address.split('&sessao=')[1]) ===
            'remover 20\np->prev->next = p->next;\np->next->prev = p->prev;',
          'the session link keeps the exercise and the student\'s lines, not the preparation',
          address.slice(-80));
    for (let i = 0; i < 3; ++i) {
      await page.click('#voltar');
    }
    const back = await page.evaluate(() => ({
      keys: [...document.querySelectorAll('#desenho g.elemento:not(.aparte)')].map((g) => g.dataset.chave),
      disabled: document.querySelector('#voltar').disabled,
    }));
    check(JSON.stringify(back.keys) === '["10","20","30"]' && back.disabled,
          'Voltar stops at the prepared ring', back);
    await page.click('#avancar');
    await page.click('#avancar');
    await page.click('#avancar');
    await page.type('#comando', 'delete p;');
    await page.keyboard.press('Enter');
    const solved = await page.evaluate(() => window.explorador.conferir());
    check(solved.certo === true, 'the third line solves it', solved);

    // ---- Dica ----
    await page.click('#dica');
    const hint = await page.evaluate(() => [...document.querySelectorAll('#dicas li')].map((li) => li.textContent));
    check(hint.length === 1 && hint[0].startsWith('Primeiro faça o vizinho de trás'), 'Dica shows the first hint', hint);

    // ---- Entregar ----
    await page.type('#nome', 'Ana Souza');
    await page.click('#entregar');
    const code = await page.evaluate(() => document.querySelector('#codigo-entrega').value);
    const apiCode = await page.evaluate(() => window.explorador.entregar('Ana Souza'));
    check(/^lde1\.[0-9a-f]{8}\.[A-Za-z0-9_-]+\.[0-9a-f]{4}$/.test(code) && code === apiCode,
          'Entregar shows the code, the same as entregar(nome)', code);
    const payload = Buffer.from(code.split('.')[2], 'base64url').toString('utf8');
    check(payload === 'Ana Souza\np->prev->next = p->next;\np->next->prev = p->prev;\ndelete p;',
          'the code holds the name and the student\'s lines only', payload);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(workDir, 'exercicio-entregar.png') });
    const native = process.env.LISTADUPLAENC_EXPLORER ||
      path.join(__dirname, '..', '..', 'build', 'dev', 'driver', 'exploraduplaenc');
    if (fs.existsSync(native)) {
      const answer = execFileSync(native, ['--conferir', exerciseFile, '-'],
                                  { input: code + '\n', encoding: 'utf8', stdio: ['pipe', 'pipe', 'ignore'] });
      check(answer === 'Ana Souza;certo\n', 'the page\'s code passes --conferir', answer);
    } else {
      console.log('note no native exploraduplaenc: the code is not checked by --conferir');
    }

    // ---- A link to a bad file ----
    const bad = '#exercicio=' + Buffer.from('título: t\nmeta: anel dez\n').toString('base64url');
    await page.goto('about:blank');
    await page.goto(pageUrl + bad);
    await page.evaluate(() => window.explorador.pronto);
    const badShown = await page.evaluate(() => ({
      title: document.querySelector('#exercicio-titulo').textContent,
      why: document.querySelector('#exercicio-enunciado').textContent,
      conferir: window.explorador.conferir(),
    }));
    check(badShown.title === 'Este exercício não pôde ser lido' &&
          badShown.why.startsWith("linha 2: anel: chave inválida: 'dez'") && badShown.conferir === null,
          'a bad file is named with its line', badShown);
    check(problems.length === 0, 'no error or warning in the console', problems);
  } finally {
    await browser.close();
  }
  console.log(`screenshots in ${workDir}`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
