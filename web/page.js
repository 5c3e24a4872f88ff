// The explorer's page: one session of the engine (engine.cpp, compiled to
// WebAssembly and inlined above as criarMotor), a line typed at a time.
//
// What the page keeps is the session's lines, in order, and each one's step;
// `shown` of them are in effect. Voltar and Avançar move from command to
// command (and, for a command run with passos, from write to write) and show
// the ring as it was; a line typed while some are undone drops them, and the
// engine's session is made again from the lines kept (the engine is
// deterministic, so the same lines give the same ring and names). The lines
// in effect are the page's address (#sessao=, one line a line feed): a link
// opens the same session, replayed a slice at a time, without the pictures of
// the lines it does not show (a step's picture is made when it is shown). A
// line is a command or a statement of C++ alike; the code panel runs a block
// of statements, each one a line of the session (Executar all of them, Passo
// the next), and stops at the first one refused.
//
// window.explorador, for tests and instructors' scripts:
//   pronto             a promise, resolved once the engine is ready and the
//                      session of the address replayed;
//   conferir()         checks the exercise's goals on the lines in effect:
//                      {certo, metas: [{meta, certo, porque}]}, or null
//                      without an exercise; it changes nothing
//   entregar(nome)     the code that hands the lines in effect in
//   executar(linha[, numero])
//                      runs the line as if typed (numero > 0: as that line
//                      of a script, whose messages name it) and returns
//                      {ok, saida, erros}: saida exactly what
//                      exploraduplaenc --sem-desenho writes to standard
//                      output for it, erros what it writes to standard error.
(function () {
  'use strict';

  const page = {
    input: document.getElementById('comando'),
    form: document.getElementById('entrada'),
    status: document.getElementById('estado'),
    notice: document.getElementById('aviso'),
    opening: document.getElementById('abertura'),
    progress: document.getElementById('progresso'),
    halt: document.getElementById('parar'),
    log: document.getElementById('historico'),
    back: document.getElementById('voltar'),
    forward: document.getElementById('avancar'),
    restart: document.getElementById('recomecar'),
    copy: document.getElementById('copiar'),
    sending: document.getElementById('envio'),
    link: document.getElementById('link'),
    position: document.getElementById('posicao'),
    caption: document.getElementById('legenda'),
    drawing: document.getElementById('desenho'),
    ringText: document.getElementById('anel-texto'),
    writes: document.getElementById('escritas'),
    helpTitle: document.getElementById('comandos-titulo'),
    commands: document.getElementById('comandos'),
    explanation: document.getElementById('explicacao'),
    failure: document.getElementById('falha'),
    report: document.getElementById('relato'),
    again: document.getElementById('reiniciar'),
    code: document.getElementById('codigo'),
    runCode: document.getElementById('executar'),
    stepCode: document.getElementById('passo'),
    codeStatus: document.getElementById('estado-codigo'),
    codeLines: document.getElementById('linhas-codigo'),
    exercise: document.getElementById('exercicio'),
    exerciseTitle: document.getElementById('exercicio-titulo'),
    exerciseStatement: document.getElementById('exercicio-enunciado'),
    exerciseAllowed: document.getElementById('exercicio-permitido'),
    goals: document.getElementById('metas'),
    check: document.getElementById('conferir'),
    hint: document.getElementById('dica'),
    name: document.getElementById('nome'),
    handIn: document.getElementById('entregar'),
    exerciseStatus: document.getElementById('estado-exercicio'),
    hints: document.getElementById('dicas'),
    handedIn: document.getElementById('entrega'),
    handedCode: document.getElementById('codigo-entrega'),
    copyCode: document.getElementById('copiar-codigo'),
  };

  // The block of the code panel being run: its statements (the lines that
  // are not blank or only a comment), each with its item in the panel's
  // list, and the next one to run; null when no block is under way.
  const block = { statements: null, next: 0 };

  const kFragment = '#sessao=';
  // An exercise's link: #exercicio=FILE, and its session after &sessao=.
  const kExercise = '#exercicio=';
  const kExerciseSession = '&sessao=';
  // The longest address kept, in characters: browsers keep up to about 2 MB.
  const kLongestFragment = 1000000;
  // The longest line the engine runs, in bytes (explorer::kLongestLine).
  const kLongestLine = 4096;
  // How long a slice of a replay runs before the page may draw and take a
  // click, in milliseconds.
  const kSlice = 30;

  const state = {
    engine: null,      // the module criarMotor made
    session: null,     // the session the lines run in
    help: null,        // a session of its own for ajuda, outside the lines
    firstSvg: '',      // the ring before any command
    lines: [],         // every line run and not dropped
    steps: [],         // each line's step: {line, ok, command, out, err, svg, writes, ...}
    shown: 0,          // how many of them are in effect
    frame: -1,         // with passos, the write of the last one shown (-1: all of them)
    marked: 0,         // the `shown` the log's marks were last drawn for
    history: [],       // the lines typed, for the arrow keys
    historyAt: 0,
    draft: '',         // what was in the box before the arrows
    stopped: false,    // the engine aborted
    finished: false,   // sair was run
    errorText: [],     // what the engine wrote to standard error itself
    writtenFragment: '',
    keptAddress: false,  // the address is left as it was opened (damaged, cut short)
    opening: null,     // the replay of an address under way
    undoRestart: null, // what Recomeçar cleared, for Voltar to bring back
    // The exercise the address opened: {value, text, info}, info as the
    // engine's exercise() gives it; null for a free session.
    exercise: null,
    hintsShown: 0,
  };

  // ---- The engine ---------------------------------------------------------

  function startEngine() {
    state.errorText = [];
    return criarMotor({
      print: function () {},
      printErr: function (text) { state.errorText.push(text); },
      onAbort: function () { state.stopped = true; },
    }).then(function (engine) {
      state.engine = engine;
      state.session = makeSession();
      state.help = new engine.Session(false);
      state.firstSvg = state.session.firstSvg();
    });
  }

  // A line the page refuses itself, before the engine sees it: one that is
  // not text (half of a UTF-16 surrogate pair cannot be written as UTF-8).
  function refusedByPage(line) {
    const wellFormed = typeof line.isWellFormed === 'function' ? line.isWellFormed()
      : !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(line);
    return wellFormed ? null
      : 'exploraduplaenc: a linha tem um caractere que não é texto (meio par UTF-16); nada foi feito\n';
  }

  // Runs a line in the engine, with its pictures when `drawn`; a step, or
  // null when the engine stopped.
  function runInEngine(line, number, drawn) {
    const refusal = refusedByPage(line);
    if (refusal !== null) {
      return { line: line, ok: false, command: false, out: '', err: refusal, svg: '', writes: [],
               walks: [], finished: false, local: true, addressLength: 0 };
    }
    let result;
    try {
      result = state.session.run(line, number || 0, drawn);
    } catch (error) {
      stop(error);
      return null;
    }
    if (state.stopped || result.aborted) {
      stop(result.aborted ? result.err : null);
      return null;
    }
    return {
      line: line,
      ok: result.ok,
      command: result.command,
      out: result.out,
      err: result.err,
      svg: drawn ? result.svg : null,        // null: not drawn yet
      writes: drawn ? result.writes : null,
      walks: drawn ? result.walks : null,
      finished: result.finished,
      local: false,
      addressLength: addressLengthOf(line, result.ok),
    };
  }

  // What the line adds to the address (with its line feed, %0A); a line
  // refused for its length adds nothing, as it changed nothing and would
  // crowd the session out of the address.
  function addressLengthOf(line, ok) {
    if (!ok && line.length * 3 > kLongestLine && new TextEncoder().encode(line).length > kLongestLine) {
      return 0;
    }
    return encodeURIComponent(line).length + 3;
  }

  // The engine ended (the allocation-failure report, memory exhausted, an
  // abort): its report is shown and no command is taken any more.
  function stop(why) {
    state.stopped = true;
    let report = state.errorText.join('\n');
    let said = '';
    if (typeof why === 'number') {
      // A C++ exception that reached JavaScript: emscripten hands over its address.
      said = 'o motor parou com uma exceção de C++ que ninguém tratou';
    } else if (why !== null && why !== undefined) {
      said = String(why.message ? why.message : why);
    }
    if (said !== '' && report.indexOf(said) === -1) {
      report += (report === '' ? '' : '\n') + said;
    }
    page.report.textContent = report === '' ? 'o motor abortou' : report;
    page.failure.hidden = false;
    page.input.disabled = true;
    page.status.textContent = 'O motor parou: comece de novo para continuar.';
    page.again.focus();
  }

  // ---- The session --------------------------------------------------------

  // Runs a line as typed: drops the lines undone, runs it, shows it (unless
  // `quiet`: a block shows the ring once, at its end).
  function run(line, number, quiet) {
    if (state.stopped) {
      return null;
    }
    if (state.shown < state.steps.length) {
      rebuild(state.shown);
      if (state.stopped) {
        return null;
      }
    }
    const step = runInEngine(line, number, !quiet);
    if (step === null) {
      return null;
    }
    state.undoRestart = null;
    state.keptAddress = false;
    state.lines.push(line);
    state.steps.push(step);
    state.shown = state.steps.length;
    state.frame = -1;
    state.finished = step.finished;
    page.log.appendChild(logItem(step, state.steps.length - 1));
    scrollLogToEnd();
    if (!quiet) {
      show();
      describeRing();
    }
    return step;
  }

  // A new session of the first `count` lines; the later ones are dropped.
  function rebuild(count) {
    newSession();
    state.lines = state.lines.slice(0, count);
    state.steps = state.steps.slice(0, count);
    for (const step of state.steps) {
      if (!step.local && runInEngine(step.line, 0, false) === null) {
        return;
      }
    }
    state.finished = state.steps.some(function (s) { return s.finished; });
    while (page.log.children.length > count) {
      page.log.removeChild(page.log.lastChild);
    }
    state.marked = Math.min(state.marked, count);
  }

  function newSession() {
    if (state.session !== null) {
      state.session.delete();
    }
    state.session = makeSession();
    state.firstSvg = state.session.firstSvg();
  }

  // A session of the engine, with the exercise prepared when there is one.
  function makeSession() {
    const session = new state.engine.Session(false);
    if (state.exercise !== null && state.exercise.info.ok) {
      session.exercise(state.exercise.text);
    }
    return session;
  }

  // The step at `index` with its pictures: a step replayed without them gets
  // them from a session of its own that runs the lines up to it again.
  function drawn(index) {
    const step = state.steps[index];
    if (step.svg !== null) {
      return step;
    }
    const scratch = makeSession();
    try {
      for (let i = 0; i < index; ++i) {
        if (!state.steps[i].local) {
          scratch.run(state.steps[i].line, 0, false);
        }
      }
      const result = scratch.run(step.line, 0, true);
      step.svg = result.svg;
      step.writes = result.writes;
      step.walks = result.walks;
    } finally {
      scratch.delete();
    }
    return step;
  }

  // ---- The log --------------------------------------------------------------

  // Format characters (zero-width spaces, bidirectional controls, ...),
  // control characters and halves of surrogate pairs, which would make two
  // different lines read alike, are shown as \uXXXX in a mark of their own.
  const kInvisible = /[\p{Cf}\p{Zl}\p{Zp}\p{Cs}\u0000-\u0008\u000B-\u001F\u007F-\u009F]/u;
  const kInvisibleAll = new RegExp(kInvisible.source, 'gu');

  function escapeOf(character) {
    const code = character.codePointAt(0).toString(16).toUpperCase();
    return code.length <= 4 ? '\\u' + code.padStart(4, '0') : '\\u{' + code + '}';
  }

  // Puts `text` into `parent`, its invisible characters escaped and marked.
  function putVisible(parent, text) {
    if (!kInvisible.test(text)) {
      parent.appendChild(document.createTextNode(text));
      return;
    }
    let at = 0;
    for (const found of text.matchAll(kInvisibleAll)) {
      if (found.index > at) {
        parent.appendChild(document.createTextNode(text.slice(at, found.index)));
      }
      const mark = document.createElement('span');
      mark.className = 'invisivel';
      mark.title = 'caractere invisível ' + escapeOf(found[0]).replace('\\u', 'U+');
      mark.textContent = escapeOf(found[0]);
      parent.appendChild(mark);
      at = found.index + found[0].length;
    }
    if (at < text.length) {
      parent.appendChild(document.createTextNode(text.slice(at)));
    }
  }

  function visibleText(text) {
    return text.replace(kInvisibleAll, escapeOf);
  }

  // In the page, a message needs no program name before it.
  function messageShown(text) {
    return text.replace(/^exploraduplaenc: /gm, '');
  }

  // A line refused for its length is shown by its start and its size, as
  // the terminal echoes it; any other line whole.
  function lineShown(step) {
    if (step.ok || step.addressLength > 0 || step.local) {
      return step.line;
    }
    return step.line.slice(0, 60) + '… (' + new TextEncoder().encode(step.line).length + ' bytes)';
  }

  // One line of the log: what was typed, a button that shows the ring after
  // it, and its answers.
  function logItem(step, index) {
    const item = document.createElement('li');
    item.className = 'passo' + (step.ok ? '' : ' recusado');
    item.dataset.indice = String(index);
    const typed = document.createElement('button');
    typed.type = 'button';
    typed.className = 'linha';
    putVisible(typed, 'lista> ' + lineShown(step));
    item.appendChild(typed);
    for (const [text, kind] of [[step.out, 'saida'], [messageShown(step.err), 'erros']]) {
      if (text !== '') {
        const block = document.createElement('pre');
        block.className = kind;
        putVisible(block, text);
        item.appendChild(block);
      }
    }
    return item;
  }

  // A click on a line of the log, or Enter or Space on its button, shows the
  // ring after that line.
  page.log.addEventListener('click', function (event) {
    const item = event.target.closest('li.passo');
    if (item === null || state.opening !== null) {
      return;
    }
    state.shown = Number(item.dataset.indice) + 1;
    state.frame = -1;
    show();
    describeRing();
  });

  // The log's last line into view, once a frame: not at every command, which
  // would lay the page out again each time a script runs many.
  let scrollDue = false;
  function scrollLogToEnd() {
    if (scrollDue) {
      return;
    }
    scrollDue = true;
    requestAnimationFrame(function () {
      scrollDue = false;
      const last = page.log.lastElementChild;
      if (last !== null) {
        // The log scrolls inside itself; the page stays where it is.
        page.log.scrollTop = last.offsetTop + last.offsetHeight - page.log.clientHeight;
      }
    });
  }

  // Marks the log's lines undone past `shown`, and the current one: only the
  // items between the last marks and the new ones change.
  function markLog() {
    const items = page.log.children;
    const from = Math.max(0, Math.min(state.marked, state.shown) - 1);
    const to = Math.min(items.length, Math.max(state.marked, state.shown) + 1);
    for (let index = from; index < to; ++index) {
      items[index].classList.toggle('desfeito', index >= state.shown);
      items[index].classList.toggle('atual', index === state.shown - 1);
      if (index === state.shown - 1) {
        items[index].setAttribute('aria-current', 'step');
      } else {
        items[index].removeAttribute('aria-current');
      }
    }
    state.marked = state.shown;
  }

  // ---- What is shown ----------------------------------------------------------

  // The last line in effect that held a command, or -1.
  function lastCommandBefore(count) {
    let at = count - 1;
    while (at >= 0 && !state.steps[at].command) {
      --at;
    }
    return at;
  }

  function commandCount(count) {
    let commands = 0;
    for (let i = 0; i < count; ++i) {
      commands += state.steps[i].command ? 1 : 0;
    }
    return commands;
  }

  // Shows the ring after the last command in effect (or, stepping through
  // its writes, after one of them), its writes, the log's undone lines
  // greyed, and the address.
  function show() {
    clearGoalMarks();
    const at = lastCommandBefore(state.shown);
    const step = at >= 0 ? drawn(at) : null;
    const frame = step !== null && state.frame >= 0 && state.frame < step.writes.length
      ? state.frame : -1;
    state.frame = frame;
    putDrawing(page.drawing, step === null ? state.firstSvg
      : frame >= 0 ? step.writes[frame].svg : step.svg);
    page.caption.textContent = '';
    putVisible(page.caption, step === null
      ? (state.exercise !== null ? 'O anel que o exercício preparou.' : 'A lista antes de qualquer comando.')
      : (frame >= 0 ? 'Passo ' + (frame + 1) + ' de ' + step.writes.length + ' de: ' : 'Depois de: ') +
        step.line + (step.ok ? '' : ' (recusado: a lista ficou como estava)'));
    showWrites(step, frame);
    markLog();
    const commands = commandCount(state.steps.length);
    const inEffect = commandCount(state.shown);
    page.position.textContent = commands === 0 ? 'nenhum comando'
      : 'comando ' + inEffect + ' de ' + commands;
    const opening = state.opening !== null;
    page.back.disabled = state.stopped || opening || (state.shown === 0 && state.undoRestart === null);
    page.forward.disabled = state.stopped || opening || state.shown === state.steps.length && frame === -1;
    page.back.title = state.shown === 0 && state.undoRestart !== null
      ? 'Traz de volta a sessão que Recomeçar apagou' : 'Desfaz o último comando (ele continua na lista)';
    const ended = state.steps.slice(0, state.shown).some(function (s) { return s.finished; });
    page.input.disabled = state.stopped || opening || ended;
    page.runCode.disabled = page.input.disabled;
    page.stepCode.disabled = page.input.disabled;
    if (!state.stopped && !opening) {
      page.status.textContent = ended
        ? 'A sessão terminou (sair). Volte um comando ou recomece para continuar.'
        : state.shown === 0 && state.undoRestart !== null
          ? 'Uma lista nova. Voltar traz de volta a sessão apagada.'
          : 'Pronto: digite um comando (ajuda lista todos).';
    }
    writeFragment();
  }

  // The writes of a command run with passos, each with its line of C++ and
  // the ring just after it, the one stepped to marked; and each walk over
  // the ring, as the terminal's compara line, in its place among them.
  function showWrites(step, frame) {
    page.writes.textContent = '';
    if (step === null) {
      return;
    }
    const addWalks = function (afterWrites) {
      step.walks.forEach(function (walk) {
        if (walk.afterWrites !== afterWrites) {
          return;
        }
        const item = document.createElement('li');
        item.className = 'comparacao';
        putVisible(item, walk.text);
        page.writes.appendChild(item);
      });
    };
    step.writes.forEach(function (write, k) {
      addWalks(k);
      const item = document.createElement('li');
      item.className = 'escrita' + (k === frame ? ' atual' : '');
      if (k === frame) {
        item.setAttribute('aria-current', 'step');
      }
      const words = document.createElement('div');
      words.className = 'explicacao-escrita';
      const what = document.createElement('p');
      what.className = 'passo-escrito';
      what.textContent = write.step;
      const code = document.createElement('pre');
      code.className = 'codigo';
      code.tabIndex = 0;  // a line wider than its box scrolls, by keyboard too
      code.textContent = write.code;
      words.appendChild(what);
      words.appendChild(code);
      const picture = document.createElement('div');
      picture.className = 'quadro-escrita';
      item.appendChild(words);
      item.appendChild(picture);
      page.writes.appendChild(item);
      putDrawing(picture, write.svg);  // once in the page, where it is laid out
    });
    addWalks(step.writes.length);
  }

  // ---- The drawing ------------------------------------------------------------

  // Puts an SVG picture into `where`: its blank margin cut off, so that its
  // text is as large as the box lets it be; shown to assistive technology as
  // one image whose text is the ring in words.
  function putDrawing(where, svg) {
    where.innerHTML = svg;
    const picture = where.querySelector('svg');
    if (picture === null) {
      return;
    }
    markInvisible(picture);
    fitToContent(picture);
    picture.setAttribute('role', 'img');
    picture.setAttribute('aria-label', ringInWords(picture));
  }

  // The picture's view box shrunk to what is drawn in it, with a margin.
  function fitToContent(picture) {
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    for (const part of picture.children) {
      if (part === picture.firstElementChild && part.tagName === 'rect') {
        continue;  // the white sheet under everything
      }
      const box = part.getBBox();
      if (box.width === 0 && box.height === 0) {
        continue;
      }
      left = Math.min(left, box.x);
      top = Math.min(top, box.y);
      right = Math.max(right, box.x + box.width);
      bottom = Math.max(bottom, box.y + box.height);
    }
    if (left === Infinity) {
      return;  // not laid out (hidden): left as drawn
    }
    const margin = 12;
    const width = right - left + 2 * margin;
    const height = bottom - top + 2 * margin;
    picture.setAttribute('viewBox', [left - margin, top - margin, width, height].map(function (v) {
      return v.toFixed(1);
    }).join(' '));
    picture.setAttribute('width', width.toFixed(1));
    picture.setAttribute('height', height.toFixed(1));
    const sheet = picture.firstElementChild;
    if (sheet !== null && sheet.tagName === 'rect') {
      sheet.setAttribute('x', (left - margin).toFixed(1));
      sheet.setAttribute('y', (top - margin).toFixed(1));
    }
  }

  // The picture's invisible characters as their escapes, marked, as in the log.
  function markInvisible(picture) {
    const walker = document.createTreeWalker(picture, NodeFilter.SHOW_TEXT);
    const found = [];
    while (walker.nextNode()) {
      if (kInvisible.test(walker.currentNode.data)) {
        found.push(walker.currentNode);
      }
    }
    for (const text of found) {
      const parts = text.data.split(kInvisibleAll);
      const marks = text.data.match(kInvisibleAll);
      const holder = text.parentNode;
      parts.forEach(function (part, k) {
        if (part !== '') {
          holder.insertBefore(document.createTextNode(part), text);
        }
        if (k < marks.length) {
          const mark = document.createElementNS('http://www.w3.org/2000/svg', 'tspan');
          mark.setAttribute('class', 'invisivel');
          mark.textContent = escapeOf(marks[k]);
          holder.insertBefore(mark, text);
        }
      });
      holder.removeChild(text);
    }
  }

  // The ring in words, from the picture's own marks: each element on the
  // circle in the order of next, those drawn apart, and every link that does
  // not link back.
  function ringInWords(picture) {
    const words = [];
    const verdict = picture.querySelector('text.veredito');
    const boxText = function (g) {
      return [...g.querySelectorAll('text > tspan')].map(function (t) { return t.textContent; }).join(' ');
    };
    const ring = [...picture.querySelectorAll('g.elemento:not(.aparte)')];
    const omitted = picture.querySelector('g.omitidos');
    if (picture.querySelector('g.cabeca') === null) {
      words.push('A lista nunca foi preenchida: head é nulo.');
    } else if (ring.length === 0) {
      words.push('A lista está vazia: só a cabeça.');
    } else {
      words.push('Anel de ' + (ring.length === 1 ? '1 elemento' : ring.length + ' elementos') +
                 (omitted !== null ? ' desenhados' : '') + ', na ordem de next: cabeça => ' +
                 ring.map(boxText).join(' => ') + '.');
    }
    const apart = [...picture.querySelectorAll('g.elemento.aparte')];
    if (apart.length > 0) {
      const note = picture.querySelector('text.nota');
      words.push((note !== null ? note.textContent : 'fora do anel') + ': ' +
                 apart.map(boxText).join('; ') + '.');
    }
    const name = function (spot) {
      if (spot === 'cabeca') {
        return 'cabeça';
      }
      if (spot === 'nulo') {
        return 'nulo';
      }
      return /^\d+$/.test(spot) ? '[' + spot + ']' : spot;
    };
    const broken = [...picture.querySelectorAll('path.ligacao.quebrada')].map(function (p) {
      return name(p.dataset.de) + '.' + p.dataset.ligacao + ' aponta para ' + name(p.dataset.para);
    });
    if (verdict !== null) {
      words.push('Anel quebrado: ' + verdict.textContent + '.');
    }
    if (broken.length > 0) {
      words.push('Ligações que não voltam: ' + broken.join('; ') + '.');
    } else if (ring.length > 0) {
      words.push('Todas as ligações do anel voltam.');
    }
    return visibleText(words.join(' '));
  }

  // Says the ring in words after a command, for a screen reader.
  function describeRing() {
    const picture = page.drawing.querySelector('svg');
    page.ringText.textContent = picture === null ? '' : picture.getAttribute('aria-label');
  }

  // ---- Voltar and Avançar -----------------------------------------------------

  // One back: to the write before, for a command run with passos; else to the
  // command before (comment lines are passed over).
  function goBack() {
    if (state.shown === 0) {
      if (state.undoRestart !== null) {
        undoRestart();
      }
      return;
    }
    const at = lastCommandBefore(state.shown);
    const writes = at >= 0 ? drawn(at).writes : [];
    if (at >= 0 && writes.length > 0 && state.frame !== 0) {
      state.frame = state.frame === -1 ? writes.length - 1 : state.frame - 1;
      state.shown = at + 1;
    } else {
      state.shown = Math.max(0, lastCommandBefore(at) + 1);
      state.frame = -1;
    }
    show();
    describeRing();
  }

  // One forward: to the write after, then to the next command, at its first
  // write when it was run with passos.
  function goForward() {
    const at = lastCommandBefore(state.shown);
    if (at >= 0 && state.frame >= 0) {
      state.frame = state.frame + 1 < drawn(at).writes.length ? state.frame + 1 : -1;
    } else {
      let next = state.shown;
      while (next < state.steps.length && !state.steps[next].command) {
        ++next;
      }
      if (next === state.steps.length) {
        state.shown = state.steps.length;
      } else {
        state.shown = next + 1;
        state.frame = drawn(next).writes.length > 0 ? 0 : -1;
      }
    }
    show();
    describeRing();
  }

  // ---- Recomeçar, and Voltar bringing the session back -------------------------

  function restart() {
    if (state.steps.length === 0) {
      return;
    }
    const cleared = { lines: state.lines, steps: state.steps, shown: state.shown, frame: state.frame };
    rebuild(0);
    state.shown = 0;
    state.frame = -1;
    state.undoRestart = cleared;
    show();
    describeRing();
    page.input.focus();
  }

  function undoRestart() {
    const cleared = state.undoRestart;
    state.undoRestart = null;
    newSession();
    for (const step of cleared.steps) {
      if (!step.local && runInEngine(step.line, 0, false) === null) {
        return;
      }
    }
    state.lines = cleared.lines;
    state.steps = cleared.steps;
    const items = document.createDocumentFragment();
    cleared.steps.forEach(function (step, index) { items.appendChild(logItem(step, index)); });
    page.log.textContent = '';
    page.log.appendChild(items);
    state.marked = cleared.steps.length;
    state.finished = cleared.steps.some(function (s) { return s.finished; });
    // Every mark drawn again: the log was made anew.
    for (const item of page.log.children) {
      item.classList.toggle('desfeito', Number(item.dataset.indice) >= cleared.shown);
    }
    state.marked = cleared.shown;
    state.shown = cleared.shown;
    state.frame = cleared.frame;
    scrollLogToEnd();
    show();
    describeRing();
  }

  // ---- The address ------------------------------------------------------------

  function writeFragment() {
    if (state.keptAddress) {
      return;  // what was opened stays, until a line is typed
    }
    const fragment = sessionFragment();
    state.writtenFragment = fragment;
    if (location.hash !== fragment) {
      history.replaceState(null, '', fragment === '' ? location.pathname + location.search : fragment);
    }
  }

  // The lines in effect as an address's fragment, or '' for none. Each
  // line's length in the address is known from its step, so that a session
  // too long for it is not encoded again at every command. The longest start
  // of the session that fits is kept.
  function sessionFragment() {
    const exercise = state.exercise === null ? '' : kExercise + state.exercise.value;
    const prefix = state.exercise === null ? kFragment : exercise + kExerciseSession;
    let length = prefix.length;
    let fits = 0;
    for (let i = 0; i < state.shown; ++i) {
      if (length + state.steps[i].addressLength > kLongestFragment) {
        break;
      }
      length += state.steps[i].addressLength;
      fits = i + 1;
    }
    const kept = [];
    for (let i = 0; i < fits; ++i) {
      if (state.steps[i].addressLength > 0) {
        kept.push(state.steps[i].line);
      }
    }
    if (fits < state.shown) {
      page.status.textContent += ' A sessão ficou longa demais para o endereço: ele guarda as ' +
        fits + ' primeiras linhas.';
    }
    return kept.length === 0 ? exercise : prefix + encodeURIComponent(kept.join('\n'));
  }

  // The lines an address holds, up to the first one that cannot be read
  // (an escape cut short, as chat programs cut long links, or bytes that are
  // not UTF-8, as from a page in Latin-1): {lines, damage: null or {number, why}}.
  function readFragment(hash) {
    if (hash.indexOf(kExercise) === 0) {
      const at = hash.indexOf(kExerciseSession);
      hash = at === -1 ? '' : kFragment + hash.slice(at + kExerciseSession.length);
    }
    if (hash.indexOf(kFragment) !== 0 || hash.length === kFragment.length) {
      return { lines: [], damage: null };
    }
    const pieces = hash.slice(kFragment.length).split(/%0A/i);
    const lines = [];
    for (let k = 0; k < pieces.length; ++k) {
      try {
        lines.push(decodeURIComponent(pieces[k]));
      } catch (error) {
        const cut = /%(?![0-9A-Fa-f]{2})/.test(pieces[k]);
        return {
          lines: lines,
          damage: {
            number: k + 1,
            why: cut ? 'um código %XX está incompleto: o link foi cortado ou mudado ao ser copiado'
              : 'ela tem bytes que não formam texto UTF-8 (escrita em outra codificação, como Latin-1?)',
          },
        };
      }
    }
    return { lines: lines, damage: null };
  }

  // Whether a line holds a command, as the engine reads it: not blank, not
  // only a comment.
  function holdsCommand(line) {
    return !/^[ \t]*(#|\/\/|\r?$)/.test(line);
  }

  // Replays the address's lines in a new session, a slice at a time, with
  // the progress shown and Parar to stop; resolves when done.
  function openFragment() {
    if (state.opening !== null) {
      state.opening.halted = true;
    }
    openExercise();
    const read = readFragment(location.hash);
    state.lines = [];
    state.steps = [];
    state.shown = 0;
    state.frame = -1;
    state.undoRestart = null;
    page.log.textContent = '';
    page.notice.textContent = '';
    page.notice.hidden = true;
    state.marked = 0;
    newSession();
    let last = read.lines.length - 1;
    while (last >= 0 && !holdsCommand(read.lines[last])) {
      --last;
    }
    const opening = { lines: read.lines, at: 0, last: last, damage: read.damage, halted: false };
    state.opening = opening;
    state.keptAddress = true;
    page.log.setAttribute('aria-busy', 'true');
    if (read.lines.length > 0) {
      page.progress.max = read.lines.length;
      page.progress.value = 0;
      page.opening.hidden = false;
    }
    show();
    return new Promise(function (resolve) {
      const slice = function () {
        if (state.opening !== opening) {
          resolve();
          return;
        }
        const until = performance.now() + kSlice;
        const items = document.createDocumentFragment();
        while (opening.at < opening.lines.length && !opening.halted && !state.stopped &&
               performance.now() < until) {
          const step = runInEngine(opening.lines[opening.at], 0, opening.at === opening.last);
          if (step === null) {
            break;
          }
          state.lines.push(step.line);
          state.steps.push(step);
          state.history.push(step.line);
          items.appendChild(logItem(step, state.steps.length - 1));
          ++opening.at;
          if (step.finished) {
            break;
          }
        }
        page.log.appendChild(items);
        page.progress.value = opening.at;
        page.status.textContent = 'Abrindo o endereço: linha ' + opening.at + ' de ' +
          opening.lines.length + '…';
        const done = state.stopped || opening.halted || opening.at === opening.lines.length ||
          (state.steps.length > 0 && state.steps[state.steps.length - 1].finished);
        if (!done) {
          later(slice);
          return;
        }
        finishOpening(opening);
        resolve();
      };
      later(slice);
    });
  }

  // Runs `work` soon, as its own task, so that the page draws and takes
  // clicks between slices (a message, not a timer, which browsers slow down).
  const laterChannel = new MessageChannel();
  const laterQueue = [];
  laterChannel.port1.onmessage = function () { laterQueue.shift()(); };
  function later(work) {
    laterQueue.push(work);
    laterChannel.port2.postMessage(null);
  }

  // After a replay: what was opened said, when it was not opened whole.
  function finishOpening(opening) {
    state.opening = null;
    page.opening.hidden = true;
    page.log.removeAttribute('aria-busy');
    state.historyAt = state.history.length;
    state.shown = state.steps.length;
    state.finished = state.steps.some(function (s) { return s.finished; });
    if (state.stopped) {
      return;
    }
    const said = [];
    const left = opening.lines.length - opening.at;
    if (opening.halted && left > 0) {
      said.push('Abertura interrompida: ' + opening.at + ' das ' + opening.lines.length +
                ' linhas do endereço foram refeitas.');
    } else if (state.finished && left > 0) {
      said.push('O endereço tem ' + (left === 1 ? 'mais 1 linha' : 'mais ' + left + ' linhas') +
                ' depois de sair, que não foram lidas (como no terminal, a sessão para em sair).');
    }
    if (opening.damage !== null && !opening.halted && !state.finished) {
      said.push('A linha ' + opening.damage.number + ' do endereço não pôde ser lida: ' +
                opening.damage.why + '. ' + (opening.lines.length === 0 ? 'Nenhuma linha antes dela.'
                  : 'As ' + opening.lines.length + ' linhas antes dela foram refeitas.') +
                ' Peça o link de novo a quem o mandou.');
    }
    if (said.length > 0) {
      said.push('O endereço ficou como foi aberto, até o próximo comando.');
      page.notice.textContent = said.join(' ');
      page.notice.hidden = false;
    } else {
      state.keptAddress = false;
    }
    show();
    describeRing();
    scrollLogToEnd();
  }

  // ---- Copiar link --------------------------------------------------------------

  // A link that works on another computer: over http, the page's full
  // address; from a file, the page's file name and the session, which the
  // one who gets it opens in a copy of the page of their own.
  function linkToSend() {
    const fragment = sessionFragment();
    if (location.protocol === 'http:' || location.protocol === 'https:') {
      return location.origin + location.pathname + location.search + fragment;
    }
    const name = decodeURIComponent(location.pathname.split('/').pop() || 'explorador.html');
    return name + fragment;
  }

  function copyLink() {
    const text = linkToSend();
    page.link.value = text;
    page.sending.hidden = false;
    page.link.focus();
    page.link.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
      copied = false;
    }
    page.status.textContent = copied ? 'Link copiado: cole-o numa mensagem.'
      : 'Selecione o link abaixo e copie-o (Ctrl+C).';
  }

  // ---- The exercise ------------------------------------------------------------

  // The exercise the address names, shown above the command box; a link to
  // another exercise (or none) replaces it.
  function openExercise() {
    const hash = location.hash;
    let value = null;
    if (hash.indexOf(kExercise) === 0) {
      const at = hash.indexOf(kExerciseSession);
      value = hash.slice(kExercise.length, at === -1 ? undefined : at);
    }
    if ((state.exercise === null ? null : state.exercise.value) === value) {
      return;
    }
    state.exercise = null;
    state.hintsShown = 0;
    page.hints.textContent = '';
    page.goals.textContent = '';
    page.handedIn.hidden = true;
    page.exerciseStatus.textContent = '';
    page.exercise.hidden = value === null;
    if (value === null) {
      return;
    }
    const text = state.engine.exerciseText(value);
    const probe = new state.engine.Session(false);
    const info = text === '' ? { ok: false, erro: 'o link não traz um exercício inteiro' } : probe.exercise(text);
    probe.delete();
    state.exercise = { value: value, text: text, info: info };
    if (!info.ok) {
      page.exerciseTitle.textContent = 'Este exercício não pôde ser lido';
      page.exerciseStatement.textContent = info.erro;
      page.exerciseAllowed.textContent = '';
      page.check.disabled = page.hint.disabled = page.handIn.disabled = true;
      return;
    }
    page.exerciseTitle.textContent = info.titulo;
    page.exerciseStatement.textContent = info.enunciado;
    page.exerciseAllowed.textContent = info.permitido === null ? ''
      : 'Permitido: ' + (info.permitido.length === 0 ? 'só os comandos do exercício' : info.permitido.join(', ')) + '.';
    info.metas.forEach(function (goal) {
      const item = document.createElement('li');
      item.textContent = goal;
      page.goals.appendChild(item);
    });
    page.check.disabled = page.handIn.disabled = false;
    page.hint.disabled = info.dicas === 0;
  }

  // What Conferir said holds for the session it checked: once the session
  // moves, the goals are listed plain again.
  function clearGoalMarks() {
    if (state.exercise === null || !state.exercise.info.ok || page.goals.dataset.conferido !== '1') {
      return;
    }
    page.goals.dataset.conferido = '';
    page.goals.textContent = '';
    state.exercise.info.metas.forEach(function (goal) {
      const item = document.createElement('li');
      item.textContent = goal;
      page.goals.appendChild(item);
    });
    page.exerciseStatus.textContent = '';
  }

  // The student's lines in effect: those taken, as the code carries them.
  function studentLines() {
    return state.steps.slice(0, state.shown)
      .filter(function (s) { return s.ok && s.command && !s.local; })
      .map(function (s) { return s.line; });
  }

  function checkGoals() {
    if (state.exercise === null || !state.exercise.info.ok) {
      return null;
    }
    const verdict = state.session.conferir(studentLines());
    const items = page.goals.children;
    verdict.metas.forEach(function (goal, index) {
      let item = items[index];
      if (item === undefined) {
        // A line the exercise does not allow, from an edited session link.
        item = document.createElement('li');
        page.goals.appendChild(item);
      }
      item.className = goal.certo ? 'cumprida' : 'falta';
      const words = index < state.exercise.info.metas.length ? state.exercise.info.metas[index] : goal.meta;
      item.textContent = words;
      if (!goal.certo) {
        const why = document.createElement('span');
        why.className = 'porque';
        why.textContent = goal.porque;
        item.appendChild(why);
      }
    });
    while (items.length > verdict.metas.length) {
      page.goals.removeChild(page.goals.lastChild);
    }
    page.goals.dataset.conferido = '1';
    const met = verdict.metas.filter(function (g) { return g.certo; }).length;
    page.exerciseStatus.textContent = verdict.certo
      ? 'Exercício resolvido: todas as metas cumpridas.'
      : met + ' de ' + verdict.metas.length + ' metas cumpridas.';
    return verdict;
  }

  function handIn(name) {
    if (state.exercise === null || !state.exercise.info.ok) {
      return null;
    }
    const code = state.session.entregar(studentLines(), String(name === undefined ? '' : name));
    page.handedCode.value = code;
    page.handedIn.hidden = false;
    return code;
  }

  page.check.addEventListener('click', function () { checkGoals(); });

  page.hint.addEventListener('click', function () {
    const info = state.exercise.info;
    if (state.hintsShown === info.dicas) {
      page.exerciseStatus.textContent = 'Não há mais dicas.';
      return;
    }
    const item = document.createElement('li');
    item.textContent = state.session.dica(state.hintsShown++);
    page.hints.appendChild(item);
    page.exerciseStatus.textContent = 'Dica ' + state.hintsShown + ' de ' + info.dicas + '.';
    page.hint.disabled = state.hintsShown === info.dicas;
  });

  page.handIn.addEventListener('click', function () {
    handIn(page.name.value.trim());
    page.handedCode.focus();
    page.handedCode.select();
  });

  page.copyCode.addEventListener('click', function () {
    page.handedCode.select();
    const done = function () { page.exerciseStatus.textContent = 'Código copiado: cole-o no sistema da disciplina.'; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(page.handedCode.value).then(done, function () {
        page.exerciseStatus.textContent = 'Selecione o código e copie-o (Ctrl+C).';
      });
    } else {
      document.execCommand('copy');
      done();
    }
  });

  // ---- The code panel --------------------------------------------------------

  // The block in the editor, as the panel's list of lines; its statements
  // are run from the first.
  function startBlock() {
    page.codeLines.textContent = '';
    block.statements = [];
    block.next = 0;
    page.code.value.split('\n').forEach(function (text, index) {
      const line = text.replace(/\r$/, '');
      const item = document.createElement('li');
      item.className = 'linha-codigo';
      item.dataset.linha = String(index + 1);
      item.textContent = line === '' ? ' ' : line;
      page.codeLines.appendChild(item);
      if (line.trim() !== '' && !/^\s*(\/\/|#)/.test(line)) {
        block.statements.push({ line: line, item: item });
      }
    });
    if (block.statements.length === 0) {
      endBlock('O bloco não tem instruções.');
    }
  }

  function endBlock(said) {
    block.statements = null;
    for (const item of page.codeLines.querySelectorAll('.seguinte')) {
      item.classList.remove('seguinte');
    }
    page.codeStatus.textContent = said;
  }

  // Runs the block's next statement, highlighted; false once the block has
  // ended (its last statement, or a refused one, which is marked with its
  // message).
  function stepBlock(quiet) {
    const statement = block.statements[block.next];
    for (const item of page.codeLines.querySelectorAll('.atual, .seguinte')) {
      item.classList.remove('atual', 'seguinte');
    }
    statement.item.classList.add('atual');
    const step = run(statement.line, 0, quiet);
    if (step === null) {
      endBlock('O motor parou.');
      return false;
    }
    ++block.next;
    const number = statement.item.dataset.linha;
    if (!step.ok) {
      statement.item.classList.add('recusada');
      const message = document.createElement('div');
      message.className = 'mensagem';
      message.textContent = step.err.replace(/\n$/, '');
      statement.item.appendChild(message);
      endBlock('O bloco parou na linha ' + number + ', recusada: a lista ficou como estava antes dela.');
      return false;
    }
    statement.item.classList.add('feita');
    if (block.next === block.statements.length) {
      endBlock('O bloco terminou (' + block.statements.length +
               (block.statements.length === 1 ? ' instrução).' : ' instruções).'));
      return false;
    }
    block.statements[block.next].item.classList.add('seguinte');
    page.codeStatus.textContent = 'Linha ' + number + ' feita; a próxima está marcada.';
    return true;
  }

  page.runCode.addEventListener('click', function () {
    if (block.statements === null) {
      startBlock();
    }
    while (block.statements !== null && stepBlock(true)) {
      // every statement its own step in the log; the ring drawn once
    }
    show();
    describeRing();
  });

  page.stepCode.addEventListener('click', function () {
    if (block.statements === null) {
      startBlock();
    }
    if (block.statements !== null) {
      stepBlock(false);
    }
  });

  // An edit starts the block again from its first line.
  page.code.addEventListener('input', function () {
    if (block.statements !== null || page.codeLines.children.length > 0) {
      page.codeLines.textContent = '';
      endBlock('');
    }
  });

  // ---- Help, from the engine's own ajuda ------------------------------------

  function showHelp() {
    const listing = state.help.run('ajuda', 0, false).out;
    page.commands.textContent = '';
    const remarks = [];
    listing.split('\n').forEach(function (line) {
      const found = /^ {2}(\S+)(.*?)\s{2,}(\S.*)$/.exec(line);
      if (found === null) {
        remarks.push(line);
        return;
      }
      const name = found[1];
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'comando';
      button.dataset.comando = name;
      button.title = found[3];
      button.textContent = name + found[2];
      button.addEventListener('click', function () {
        page.explanation.textContent = state.help.run('ajuda ' + name, 0, false).out;
        if (!page.input.disabled) {
          page.input.value = name + ' ';
        }
        if (narrow.matches) {
          // On a phone the help is below the ring: its answer is brought into view.
          page.explanation.scrollIntoView({ block: 'nearest' });
        } else if (!page.input.disabled) {
          page.input.focus();
        }
      });
      item.appendChild(button);
      page.commands.appendChild(item);
    });
    // The listing's first line heads its list; what it says besides the
    // commands, how the words are read, is one paragraph after it.
    page.helpTitle.textContent = remarks[0];
    page.explanation.textContent = remarks.slice(1).join(' ').trim();
  }

  const narrow = window.matchMedia('(max-width: 40rem)');

  // ---- Typing ---------------------------------------------------------------

  page.form.addEventListener('submit', function (event) {
    event.preventDefault();
    const line = page.input.value;
    if (line.trim() === '') {
      // An empty Enter runs nothing and leaves no line.
      page.input.value = '';
      return;
    }
    state.history.push(line);
    state.historyAt = state.history.length;
    state.draft = '';
    page.input.value = '';
    run(line, 0);
    if (!page.input.disabled) {
      page.input.focus();
    }
  });

  page.input.addEventListener('keydown', function (event) {
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') {
      return;
    }
    event.preventDefault();
    if (state.historyAt === state.history.length) {
      state.draft = page.input.value;
    }
    if (event.key === 'ArrowUp' && state.historyAt > 0) {
      --state.historyAt;
    } else if (event.key === 'ArrowDown' && state.historyAt < state.history.length) {
      ++state.historyAt;
    }
    page.input.value = state.historyAt === state.history.length
      ? state.draft : state.history[state.historyAt];
    const end = page.input.value.length;
    page.input.setSelectionRange(end, end);
  });

  page.back.addEventListener('click', goBack);
  page.forward.addEventListener('click', goForward);
  page.copy.addEventListener('click', copyLink);
  page.halt.addEventListener('click', function () {
    if (state.opening !== null) {
      state.opening.halted = true;
    }
  });

  page.restart.addEventListener('click', function () {
    if (state.stopped) {
      page.again.click();
      return;
    }
    restart();
  });

  // After an abort: a new engine, an empty list.
  page.again.addEventListener('click', function () {
    page.failure.hidden = true;
    state.stopped = false;
    state.lines = [];
    state.steps = [];
    state.shown = 0;
    state.frame = -1;
    state.marked = 0;
    state.undoRestart = null;
    page.log.textContent = '';
    page.status.textContent = 'Carregando o motor…';
    startEngine().then(function () {
      show();
      page.input.focus();
    });
  });

  window.addEventListener('hashchange', function () {
    if (location.hash !== state.writtenFragment && state.engine !== null && !state.stopped) {
      openFragment();
    }
  });

  // ---- Ready ----------------------------------------------------------------

  const ready = startEngine().then(function () {
    showHelp();
    return openFragment();
  }).then(function () {
    if (!page.input.disabled) {
      page.input.focus();
    }
  }, function (error) {
    stop(error);
    throw error;
  });

  window.explorador = {
    pronto: ready,
    executar: function (linha, numero) {
      if (state.engine === null) {
        throw new Error('o motor ainda não está pronto: espere explorador.pronto');
      }
      if (state.opening !== null) {
        throw new Error('o endereço ainda está sendo aberto: espere explorador.pronto');
      }
      if (state.finished && state.shown === state.steps.length) {
        throw new Error('a sessão terminou (sair): recomece para continuar');
      }
      const step = run(String(linha), numero);
      if (step === null) {
        return { ok: false, saida: '', erros: page.report.textContent };
      }
      return { ok: step.ok, saida: step.out, erros: step.err };
    },
    conferir: function () { return checkGoals(); },
    entregar: function (nome) { return handIn(nome); },
  };
})();
