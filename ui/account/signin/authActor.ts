import { useSelector } from '@xstate/react';
import { createActor, type SnapshotFrom } from 'xstate';
import { authMachine } from './authMachine';
import type { AuthEvent, AuthInput } from './authTypes';

type AuthActor = ReturnType<typeof createActor<typeof authMachine>>;
export type AuthSnapshot = SnapshotFrom<typeof authMachine>;

let running: AuthActor | undefined;

/**
 * The page's one sign-in machine: created with the first mount's input and kept for the life of
 * the page, so later mounts (switching between sign-in and sign-up) reuse it.
 */
export function authActor(input: AuthInput): AuthActor {
  running ??= createActor(authMachine, { input }).start();
  return running;
}

/** The machine's snapshot for a view, and its send. */
export function useAuth(input: AuthInput) {
  const actor = authActor(input);
  const snapshot = useSelector(actor, (current) => current);
  const send = (event: AuthEvent) => actor.send(event);
  const can = (event: AuthEvent) => snapshot.can(event);
  return { actor, snapshot, context: snapshot.context, send, can };
}

export type AuthView = ReturnType<typeof useAuth>;
