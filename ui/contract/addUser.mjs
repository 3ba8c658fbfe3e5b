import { execFileSync } from 'node:child_process';

// The command hashes one password; it is stopped, and the suite fails with its output, if it
// takes longer than this, rather than blocking the test worker for good.
const ADD_LIMIT_MS = 60_000;

/** Creates an account with the service's own admin command; gives the new user's id. */
export function addUser(program, data, email, password) {
  return execFileSync(program, ['user', 'add', email, '--password', password, '--data', data], {
    encoding: 'utf8',
    timeout: ADD_LIMIT_MS,
    killSignal: 'SIGKILL',
  }).trim();
}
