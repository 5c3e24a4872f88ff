// The explorer's golden sessions run through the page's engine (the
// WebAssembly build, under node) must write the same bytes as the native
// program: each script's lines, read and numbered as exploraduplaenc reads a
// script (a byte order mark before the first one dropped, a final line
// without its line feed still a line, the session over at sair), each
// step's standard output and then its standard error, against the
// *.sem-desenho.txt expectations and the expected errors, and the exit
// status the program gives (1 when a line was bad or refused).
//
//   node goldens.js ENGINE.js GOLDEN_DIR
'use strict';

const fs = require('fs');
const path = require('path');

// name, options given, expected standard error (null: empty), exit status.
// The same sessions tests/CMakeLists.txt runs through the native program
// with --sem-desenho.
const sessions = [
  { name: 'sessao', steps: false, errors: 'sessao.erros.txt', status: 1 },
  { name: 'bom', steps: false, errors: null, status: 0 },
  { name: 'passos', steps: true, errors: 'passos.erros.txt', status: 1 },
  { name: 'anel-de-tres', steps: false, errors: null, status: 0 },
  { name: 'codigo-remover', steps: false, errors: null, status: 0 },
  { name: 'codigo-delete-antes', steps: false, errors: 'codigo-delete-antes.erros.txt', status: 1 },
  { name: 'codigo-esquecido', steps: false, errors: 'codigo-esquecido.erros.txt', status: 1 },
  { name: 'codigo-recusas', steps: false, errors: 'codigo-recusas.erros.txt', status: 1 },
];

// The lines of a script as std::getline reads them from the file's bytes.
function scriptLines(bytes) {
  const text = bytes.toString('utf8');
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') {
    lines.pop();
  }
  if (lines.length > 0 && lines[0].startsWith('\uFEFF')) {
    lines[0] = lines[0].slice(1);
  }
  return lines;
}

function run(engine, session) {
  const script = fs.readFileSync(path.join(goldenDir, session.name + '.txt'));
  const program = new engine.Session(session.steps);
  const out = [];
  const err = [];
  let allGood = true;
  let number = 0;
  for (const line of scriptLines(script)) {
    ++number;
    const step = program.run(line, number, true);
    if (step.aborted) {
      throw new Error(`${session.name}: the engine stopped at line ${number}: ${step.err}`);
    }
    out.push(step.out);
    err.push(step.err);
    allGood = step.ok && allGood;
    if (step.finished) {
      break;
    }
  }
  program.delete();
  return { out: Buffer.from(out.join(''), 'utf8'), err: Buffer.from(err.join(''), 'utf8'),
           status: allGood ? 0 : 1 };
}

// Where two byte strings first differ, with the lines around it.
function difference(what, actual, expected) {
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) {
    ++at;
  }
  const start = Math.max(0, actual.lastIndexOf(10, at - 1) + 1);
  const context = (bytes) => JSON.stringify(bytes.subarray(start, start + 160).toString('utf8'));
  return `${what} differs at byte ${at} (${actual.length} bytes, expected ${expected.length}):\n` +
         `  got      ${context(actual)}\n  expected ${context(expected)}`;
}

const [enginePath, goldenDir] = process.argv.slice(2);
if (!enginePath || !goldenDir) {
  console.error('usage: node goldens.js ENGINE.js GOLDEN_DIR');
  process.exit(2);
}

async function main() {
  const createEngine = require(path.resolve(enginePath));
  const stderrOfEngine = [];
  const engine = await createEngine({ print: () => {}, printErr: (t) => stderrOfEngine.push(t) });
  let failed = 0;
  for (const session of sessions) {
    const got = run(engine, session);
    const expected = {
      out: fs.readFileSync(path.join(goldenDir, session.name + '.sem-desenho.txt')),
      err: session.errors === null ? Buffer.alloc(0)
                                   : fs.readFileSync(path.join(goldenDir, session.errors)),
    };
    const problems = [];
    if (!got.out.equals(expected.out)) {
      problems.push(difference('standard output', got.out, expected.out));
    }
    if (!got.err.equals(expected.err)) {
      problems.push(difference('standard error', got.err, expected.err));
    }
    if (got.status !== session.status) {
      problems.push(`exit status ${got.status}, expected ${session.status}`);
    }
    if (stderrOfEngine.length !== 0) {
      problems.push('the engine wrote to standard error itself: ' + stderrOfEngine.join('\n'));
      stderrOfEngine.length = 0;
    }
    const label = session.name + (session.steps ? ' (--passos)' : '');
    if (problems.length === 0) {
      console.log(`ok ${label}: ${got.out.length} bytes out, ${got.err.length} bytes of errors`);
    } else {
      ++failed;
      console.log(`FAILED ${label}:\n  ${problems.join('\n  ')}`);
    }
  }
  console.log(`${sessions.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
