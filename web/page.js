// The explorer's page: one session of the engine (engine.cpp, compiled to
// WebAssembly and inlined above as criarMotor), a line typed at a time.
//
// What the page keeps is the session's lines, in order, and each one's step;
// `shown` of them are in effect. Voltar and Avançar move `shown` and show
// the ring as it was; a line typed while some are undone drops them, and the
// engine's session is made again from the lines kept (the engine is
// deterministic, so the same lines give the same ring and names). The lines
// in effect are the page's address (#sessao=, one line a line feed): a link
// opens the same session, replayed.
//
// window.explorador, for tests and instructors' scripts:
//   pronto             a promise, resolved once the engine is ready and the
//                      session of the address replayed;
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
    log: document.getElementById('historico'),
    back: document.getElementById('voltar'),
    forward: document.getElementById('avancar'),
    restart: document.getElementById('recomecar'),
    position: document.getElementById('posicao'),
    caption: document.getElementById('legenda'),
    drawing: document.getElementById('desenho'),
    writes: document.getElementById('escritas'),
    commands: document.getElementById('comandos'),
    explanation: document.getElementById('explicacao'),
    failure: document.getElementById('falha'),
    report: document.getElementById('relato'),
    again: document.getElementById('reiniciar'),
  };

  const kFragment = '#sessao=';
  // The longest address kept, in characters: browsers keep up to about 2 MB.
  const kLongestFragment = 1000000;

  const state = {
    engine: null,      // the module criarMotor made
    session: null,     // the session the lines run in
    help: null,        // a session of its own for ajuda, outside the lines
    firstSvg: '',      // the ring before any command
    lines: [],         // every line run and not dropped
    steps: [],         // each line's step: {line, ok, command, out, err, svg, writes}
    shown: 0,          // how many of them are in effect
    marked: 0,         // the `shown` the log's marks were last drawn for
    history: [],       // the lines typed, for the arrow keys
    historyAt: 0,
    draft: '',         // what was in the box before the arrows
    stopped: false,    // the engine aborted
    finished: false,   // sair was run
    errorText: [],     // what the engine wrote to standard error itself
    writtenFragment: '',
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
      state.session = new engine.Session(false);
      state.help = new engine.Session(false);
      state.firstSvg = state.session.firstSvg();
    });
  }

  // Runs a line in the engine; a step, or null when the engine stopped.
  function runInEngine(line, number) {
    let result;
    try {
      result = state.session.run(line, number || 0);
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
      svg: result.svg,
      writes: result.writes,
      walks: result.walks,
      finished: result.finished,
      addressLength: encodeURIComponent(line).length + 3,  // and its line feed, %0A
    };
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

  // Runs a line as typed: drops the lines undone, runs it, shows it.
  function run(line, number) {
    if (state.stopped) {
      return null;
    }
    if (state.shown < state.steps.length) {
      rebuild(state.shown);
      if (state.stopped) {
        return null;
      }
    }
    const step = runInEngine(line, number);
    if (step === null) {
      return null;
    }
    state.lines.push(line);
    state.steps.push(step);
    state.shown = state.steps.length;
    state.finished = step.finished;
    addToLog(step, state.steps.length - 1);
    show();
    return step;
  }

  // A new session of the first `count` lines; the later ones are dropped.
  function rebuild(count) {
    state.session.delete();
    state.session = new state.engine.Session(false);
    state.lines = state.lines.slice(0, count);
    state.steps = state.steps.slice(0, count);
    for (const line of state.lines) {
      if (runInEngine(line, 0) === null) {
        return;
      }
    }
    state.finished = state.steps.some(function (s) { return s.finished; });
    while (page.log.children.length > count) {
      page.log.removeChild(page.log.lastChild);
    }
    state.marked = Math.min(state.marked, count);
  }

  function addToLog(step, index) {
    const item = document.createElement('li');
    item.className = 'passo' + (step.ok ? '' : ' recusado');
    item.dataset.indice = String(index);
    const typed = document.createElement('div');
    typed.className = 'linha';
    typed.textContent = 'lista> ' + step.line;
    item.appendChild(typed);
    for (const [text, kind] of [[step.out, 'saida'], [step.err, 'erros']]) {
      if (text !== '') {
        const block = document.createElement('pre');
        block.className = kind;
        block.textContent = text;
        item.appendChild(block);
      }
    }
    item.addEventListener('click', function () {
      state.shown = index + 1;
      show();
    });
    page.log.appendChild(item);
    scrollLogToEnd();
  }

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
      if (page.log.lastElementChild !== null) {
        page.log.lastElementChild.scrollIntoView({ block: 'nearest' });
      }
    });
  }

  // Shows the ring after the last command in effect, its writes, the log's
  // undone lines greyed, and the address.
  function show() {
    let at = state.shown - 1;
    while (at >= 0 && !state.steps[at].command) {
      --at;
    }
    const step = at >= 0 ? state.steps[at] : null;
    page.drawing.innerHTML = step === null ? state.firstSvg : step.svg;
    page.caption.textContent = step === null ? 'A lista antes de qualquer comando.'
      : 'Depois de: ' + step.line + (step.ok ? '' : ' (recusado: a lista ficou como estava)');
    page.writes.textContent = '';
    // Each walk over the ring, as the terminal's compara line, in its place
    // among the writes.
    const addWalks = function (afterWrites) {
      step.walks.forEach(function (walk) {
        if (walk.afterWrites !== afterWrites) {
          return;
        }
        const item = document.createElement('li');
        item.className = 'comparacao';
        item.textContent = walk.text;
        page.writes.appendChild(item);
      });
    };
    if (step !== null) {
      step.writes.forEach(function (write, index) {
        addWalks(index);
        const item = document.createElement('li');
        item.className = 'escrita';
        const words = document.createElement('div');
        words.className = 'explicacao-escrita';
        const what = document.createElement('p');
        what.className = 'passo-escrito';
        what.textContent = write.step;
        const code = document.createElement('pre');
        code.className = 'codigo';
        code.textContent = write.code;
        words.appendChild(what);
        words.appendChild(code);
        const picture = document.createElement('div');
        picture.className = 'quadro-escrita';
        picture.innerHTML = write.svg;
        item.appendChild(words);
        item.appendChild(picture);
        page.writes.appendChild(item);
      });
      addWalks(step.writes.length);
    }
    markLog();
    const commands = state.steps.filter(function (s) { return s.command; }).length;
    const inEffect = state.steps.slice(0, state.shown).filter(function (s) { return s.command; }).length;
    page.position.textContent = commands === 0 ? 'nenhum comando'
      : 'comando ' + inEffect + ' de ' + commands;
    page.back.disabled = state.stopped || state.shown === 0;
    page.forward.disabled = state.stopped || state.shown === state.steps.length;
    const ended = state.steps.slice(0, state.shown).some(function (s) { return s.finished; });
    page.input.disabled = state.stopped || ended;
    if (!state.stopped) {
      page.status.textContent = ended
        ? 'A sessão terminou (sair). Volte um comando ou recomece para continuar.'
        : 'Pronto: digite um comando (ajuda lista todos).';
    }
    writeFragment();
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
    }
    state.marked = state.shown;
  }

  function writeFragment() {
    // Each line's length in the address is known from its step, so that a
    // session too long for it is not encoded again at every command.
    let length = kFragment.length;
    for (let i = 0; i < state.shown && length <= kLongestFragment; ++i) {
      length += state.steps[i].addressLength;
    }
    let fragment = '';
    if (length > kLongestFragment) {
      // Longer than a browser keeps in an address: the address keeps none.
      page.status.textContent += ' A sessão ficou longa demais para caber no endereço.';
    } else if (state.shown > 0) {
      fragment = kFragment + encodeURIComponent(state.lines.slice(0, state.shown).join('\n'));
    }
    state.writtenFragment = fragment;
    if (location.hash !== fragment) {
      history.replaceState(null, '', fragment === '' ? location.pathname + location.search : fragment);
    }
  }

  // The lines the address holds, or none.
  function fragmentLines() {
    if (location.hash.indexOf(kFragment) !== 0) {
      return [];
    }
    let text;
    try {
      text = decodeURIComponent(location.hash.slice(kFragment.length));
    } catch (error) {
      return [];
    }
    return text === '' ? [] : text.split('\n');
  }

  // Replays the address's lines in a new session.
  function openFragment() {
    const lines = fragmentLines();
    state.lines = [];
    state.steps = [];
    state.shown = 0;
    page.log.textContent = '';
    state.marked = 0;
    if (state.session !== null) {
      state.session.delete();
      state.session = new state.engine.Session(false);
    }
    for (const line of lines) {
      if (run(line, 0) === null) {
        return;
      }
      state.history.push(line);
    }
    state.historyAt = state.history.length;
    show();
  }

  // ---- Help, from the engine's own ajuda ------------------------------------

  function showHelp() {
    const listing = state.help.run('ajuda', 0).out;
    page.commands.textContent = '';
    const remarks = [];
    listing.split('\n').forEach(function (line) {
      const found = /^ {2}(\S+)(.*?)\s{2,}(\S.*)$/.exec(line);
      if (found === null) {
        remarks.push(line);
        return;
      }
      const name = found[1];
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'comando';
      button.dataset.comando = name;
      button.title = found[3];
      button.textContent = name + found[2];
      button.addEventListener('click', function () {
        page.explanation.textContent = state.help.run('ajuda ' + name, 0).out;
        if (!page.input.disabled) {
          page.input.value = name + ' ';
          page.input.focus();
        }
      });
      page.commands.appendChild(button);
    });
    // What the listing says besides the commands, how the words are read, as
    // one paragraph after its first line.
    page.explanation.textContent = remarks[0] + '\n' + remarks.slice(1).join(' ').trim();
  }

  // ---- Typing ---------------------------------------------------------------

  page.form.addEventListener('submit', function (event) {
    event.preventDefault();
    const line = page.input.value;
    if (line.trim() !== '') {
      state.history.push(line);
    }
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

  page.back.addEventListener('click', function () {
    if (state.shown > 0) {
      --state.shown;
      show();
    }
  });

  page.forward.addEventListener('click', function () {
    if (state.shown < state.steps.length) {
      ++state.shown;
      show();
    }
  });

  page.restart.addEventListener('click', function () {
    if (state.stopped) {
      page.again.click();
      return;
    }
    rebuild(0);
    state.shown = 0;
    show();
    page.input.focus();
  });

  // After an abort: a new engine, an empty list.
  page.again.addEventListener('click', function () {
    page.failure.hidden = true;
    state.stopped = false;
    state.lines = [];
    state.steps = [];
    state.shown = 0;
    state.marked = 0;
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
    openFragment();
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
      if (state.finished && state.shown === state.steps.length) {
        throw new Error('a sessão terminou (sair): recomece para continuar');
      }
      const step = run(String(linha), numero);
      if (step === null) {
        return { ok: false, saida: '', erros: page.report.textContent };
      }
      return { ok: step.ok, saida: step.out, erros: step.err };
    },
  };
})();
