// The explorer's page: one session of the engine (engine.cpp, compiled to
// WebAssembly and inlined above as criarMotor), a line typed at a time.
//
// What the page keeps is the session's lines, in order, and each one's step;
// `shown` of them are in effect. Voltar and Avançar move `shown` and show
// the ring as it was; a line typed while some are undone drops them, and the
// engine's session is made again from the lines kept (the engine is
// deterministic, so the same lines give the same ring and names). The lines
// in effect are the page's address (#sessao=, one line a line feed): a link
// opens the same session, replayed. A line is a command or a statement of
// C++ alike; the code panel runs a block of statements, each one a line of
// the session (Executar all of them, Passo the next), and stops at the first
// one refused.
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
      state.session = newSession();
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
    const step = runInEngine(line, number);
    if (step === null) {
      return null;
    }
    state.lines.push(line);
    state.steps.push(step);
    state.shown = state.steps.length;
    state.finished = step.finished;
    addToLog(step, state.steps.length - 1);
    if (!quiet) {
      show();
    }
    return step;
  }

  // A new session of the first `count` lines; the later ones are dropped.
  function rebuild(count) {
    state.session.delete();
    state.session = newSession();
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
    page.caption.textContent = step === null
      ? (state.exercise !== null ? 'O anel que o exercício preparou.' : 'A lista antes de qualquer comando.')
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
    page.runCode.disabled = page.input.disabled;
    page.stepCode.disabled = page.input.disabled;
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
      fragment = (state.exercise !== null ? kExercise + state.exercise.value + kExerciseSession : kFragment) +
        encodeURIComponent(state.lines.slice(0, state.shown).join('\n'));
    } else if (state.exercise !== null) {
      fragment = kExercise + state.exercise.value;
    }
    state.writtenFragment = fragment;
    if (location.hash !== fragment) {
      history.replaceState(null, '', fragment === '' ? location.pathname + location.search : fragment);
    }
  }

  // The lines the address holds, or none.
  function fragmentLines() {
    let lines = null;
    if (location.hash.indexOf(kExercise) === 0) {
      const at = location.hash.indexOf(kExerciseSession);
      lines = at === -1 ? '' : location.hash.slice(at + kExerciseSession.length);
    } else if (location.hash.indexOf(kFragment) === 0) {
      lines = location.hash.slice(kFragment.length);
    }
    if (lines === null) {
      return [];
    }
    let text;
    try {
      text = decodeURIComponent(lines);
    } catch (error) {
      return [];
    }
    return text === '' ? [] : text.split('\n');
  }

  // Replays the address's lines in a new session.
  function openFragment() {
    openExercise();
    const lines = fragmentLines();
    state.lines = [];
    state.steps = [];
    state.shown = 0;
    page.log.textContent = '';
    state.marked = 0;
    if (state.session !== null) {
      state.session.delete();
      state.session = newSession();
      state.firstSvg = state.session.firstSvg();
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

  // ---- The exercise ------------------------------------------------------------

  // A session of the engine, with the exercise prepared when there is one.
  function newSession() {
    const session = new state.engine.Session(false);
    if (state.exercise !== null && state.exercise.info.ok) {
      session.exercise(state.exercise.text);
    }
    return session;
  }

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

  // The student's lines in effect: those taken, as the code carries them.
  function studentLines() {
    return state.steps.slice(0, state.shown)
      .filter(function (s) { return s.ok && s.command; })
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
    conferir: function () { return checkGoals(); },
    entregar: function (nome) { return handIn(nome); },
  };
})();
