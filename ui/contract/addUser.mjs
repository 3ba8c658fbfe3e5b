import { execFileSync } from 'node:child_process';

/** Creates an account with the service's own admin command; gives the new user's id. */
export function addUser(program, data, email, password) {
  return execFileSync(program, ['user', 'add', email, '--password', password, '--data', data], {
    encoding: 'utf8',
  }).trim();
}
