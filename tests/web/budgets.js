// Measures the page's budgets, and asserts none of them (times depend on the
// machine): its size; the time from opening it to the first answer, beside
// the time to load the --html page of the same ten commands, in the same
// browser; one command with its drawing on a ring of 1,000 elements
// (executar, which puts the SVG in the page, then the layout of it); one
// statement of C++ with its drawing on that ring; a pasted block of 200
// statements run through by the code panel's Executar; and links of 10,000
// lines, from opening to the session replayed.
//
//   node budgets.js PAGE.html EXPLORER     (EXPLORER: a native exploraduplaenc)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { pathToFileURL } = require('url');
const puppeteer = require('puppeteer-core');

const [pagePath, explorer] = process.argv.slice(2);
if (!pagePath || !explorer) {
  console.error('usage: node budgets.js PAGE.html EXPLORER');
  process.exit(2);
}
const ten = ['inserir 10 dez', 'inserir 20 vinte', 'inserir 30 trinta', 'busca 20', 'tamanho',
             'ligar 2 prev 0', 'verificar', 'ligar 2 prev 1', 'remover 20', 'exibirlista'];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'explorador-'));
fs.writeFileSync(path.join(work, 'dez.txt'), ten.join('\n') + '\n');
execFileSync(explorer, ['--sem-desenho', '--html', path.join(work, 'dez.html'), path.join(work, 'dez.txt')],
             { stdio: 'ignore' });
const runs = 7;
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

async function main() {
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  const firstAnswer = [];
  const tenReplayed = [];
  const htmlLoaded = [];
  for (let run = 0; run < runs; ++run) {
    let page = await browser.newPage();
    await page.goto(pathToFileURL(path.resolve(pagePath)).href);
    firstAnswer.push(await page.evaluate(async () => {
      await window.explorador.pronto;
      window.explorador.executar('inserir 10 dez');
      return performance.now();  // from the start of the navigation
    }));
    await page.close();
    page = await browser.newPage();
    await page.goto(pathToFileURL(path.resolve(pagePath)).href + '#sessao=' + encodeURIComponent(ten.join('\n')));
    tenReplayed.push(await page.evaluate(async () => { await window.explorador.pronto; return performance.now(); }));
    await page.close();
    page = await browser.newPage();
    await page.goto(pathToFileURL(path.join(work, 'dez.html')).href, { waitUntil: 'load' });
    htmlLoaded.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await page.close();
  }
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(pathToFileURL(path.resolve(pagePath)).href);
  const big = await page.evaluate(async () => {
    await window.explorador.pronto;
    for (let i = 0; i < 1000; ++i) {
      window.explorador.executar(`inserir ${i} elemento ${i}`);
    }
    const alone = [];
    const laidOut = [];
    const drawing = document.getElementById('desenho');
    for (let k = 0; k < 21; ++k) {
      const start = performance.now();
      window.explorador.executar(k % 2 === 0 ? 'busca 500' : 'ligar 500 next 3');
      const ran = performance.now();
      drawing.getBoundingClientRect();
      document.body.offsetHeight;
      const end = performance.now();
      alone.push(ran - start);
      laidOut.push(end - start);
    }
    // Statements: a pointer walked along the ring, and a write through it,
    // on the ring made whole again.
    window.explorador.executar('e501->next = e502;');
    window.explorador.executar('node* p = e500;');
    const statements = [];
    const statementsAlone = [];
    for (let k = 0; k < 21; ++k) {
      const start = performance.now();
      window.explorador.executar(k % 2 === 0 ? 'p = p->next;' : `p->key = ${k};`);
      statementsAlone.push(performance.now() - start);
      drawing.getBoundingClientRect();
      document.body.offsetHeight;
      statements.push(performance.now() - start);
    }
    return { alone, laidOut, statements, statementsAlone, svg: drawing.innerHTML.length };
  });
  // A block of 200 statements pasted into the code panel, on a ring of ten,
  // run through with Executar, the ring then laid out.
  const blockTab = await browser.newPage();
  await blockTab.setViewport({ width: 1400, height: 900 });
  await blockTab.goto(pathToFileURL(path.resolve(pagePath)).href + '#sessao=' +
                      encodeURIComponent(Array.from({ length: 10 }, (_, i) => `inserir ${i} e${i}`).join('\n')));
  const block = await blockTab.evaluate(async () => {
    await window.explorador.pronto;
    const lines = ['node* p = e1;'];
    for (let k = 1; k < 200; ++k) {
      lines.push(k % 2 === 1 ? 'p = p->next;' : `p->key = ${k};`);
    }
    const editor = document.getElementById('codigo');
    editor.value = lines.join('\n');
    editor.dispatchEvent(new Event('input'));
    const start = performance.now();
    document.getElementById('executar').click();
    document.getElementById('desenho').getBoundingClientRect();
    document.body.offsetHeight;
    return { time: performance.now() - start, said: document.getElementById('estado-codigo').textContent,
             log: document.querySelectorAll('#historico li').length };
  });
  // Long links: the time from opening the page to the session replayed.
  const longLinks = [];
  for (const [name, line] of [['tamanho', () => 'tamanho'], ['inserir', (i) => `inserir ${i} t${i}`]]) {
    const fragment = '#sessao=' + encodeURIComponent(Array.from({ length: 10000 }, (_, i) => line(i)).join('\n'));
    const opened = [];
    for (let run = 0; run < 3; ++run) {
      const tab = await browser.newPage();
      await tab.goto(pathToFileURL(path.resolve(pagePath)).href + fragment);
      opened.push(await tab.evaluate(async () => { await window.explorador.pronto; return performance.now(); }));
      await tab.close();
    }
    longLinks.push(`a link of 10,000 ${name} lines opened and replayed: median ${ms(median(opened))} of 3 (budget 3 s)`);
  }
  await browser.close();
  console.log(`page: ${fs.statSync(pagePath).size} bytes (budget 600 KB = 614400 bytes)`);
  longLinks.forEach((line) => console.log(line));
  console.log(`opening to the first answer: median ${ms(median(firstAnswer))} of ${runs} (${firstAnswer.map(ms).join(', ')})`);
  console.log(`opening a link of the ten commands, all replayed: median ${ms(median(tenReplayed))}`);
  console.log(`loading the --html page of the ten commands (${fs.statSync(path.join(work, 'dez.html')).size} bytes): median ${ms(median(htmlLoaded))}`);
  console.log(`one command on a 1,000-element ring: executar with the SVG put in, median ${ms(median(big.alone))}; ` +
              `with the layout, median ${ms(median(big.laidOut))}, max ${ms(Math.max(...big.laidOut))} (SVG ${big.svg} characters; target 16 ms)`);
  console.log(`one statement (p = p->next; p->key = K;) on a 1,000-element ring: executar with the SVG put in, ` +
              `median ${ms(median(big.statementsAlone))}; with the layout, median ` +
              `${ms(median(big.statements))}, max ${ms(Math.max(...big.statements))} (target 16 ms)`);
  console.log(`a pasted block of 200 statements, Executar to the ring laid out: ${ms(block.time)} ` +
              `(${block.said}; ${block.log} lines in the log; target 1 s)`);
  fs.rmSync(work, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
