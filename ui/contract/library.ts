import { expect, inject } from 'vitest';
import {
  CreateBookmark,
  apiBaseURL,
  saveAuthToken,
  setupRequestClient,
  user,
  type ApiReply,
  type Envelope,
  type NewBookmark,
} from '../client';
import type { Card } from '../model/records';
import { addUser } from './addUser.mjs';

// As the interface's start-up does: the sign-in machine's client needs its base URL.
setupRequestClient({ baseURL: apiBaseURL(), interceptLink: () => undefined });

/** An account of the running service, made for one suite. */
export interface TestUser {
  id: string;
  email: string;
  password: string;
}

/** Creates a fresh account (unique address) with the service's admin command. */
export function newUser(label: string): TestUser {
  const email = `${label}-${crypto.randomUUID()}@example.com`;
  const password = `pw-${crypto.randomUUID()}`;
  const id = addUser(inject('serviceProgram'), inject('serviceData'), email, password);
  return { id, email, password };
}

/** Signs in the way the sign-in machine does, so the real token rides on every later call. */
export async function signInAs(account: TestUser): Promise<void> {
  const { token } = await user.loginWithPassword(account.email, account.password);
  saveAuthToken(token, '');
}

/** A fresh account, signed in. */
export async function signInNewUser(label: string): Promise<TestUser> {
  const account = newUser(label);
  await signInAs(account);
  return account;
}

/** The envelope of a reply that must have succeeded; a failure shows the service's message. */
export async function succeeded<T>(reply: Promise<ApiReply<T>>): Promise<Envelope<T>> {
  const envelope = (await reply).data;
  expect(envelope, envelope?.message).toMatchObject({ code: 200 });
  return envelope;
}

/** The `data` of a reply that must have succeeded. */
export async function dataOf<T>(reply: Promise<ApiReply<T>>): Promise<T> {
  return (await succeeded(reply)).data;
}

/** The envelope code of a reply. */
export async function codeOfReply(reply: Promise<ApiReply<unknown>>): Promise<number> {
  return (await reply).data.code;
}

/** Saves a card (a link unless the fields say otherwise) and gives it as the service stored it. */
export function saveCard(fields: NewBookmark): Promise<Card> {
  return dataOf(CreateBookmark({ type: 0, ...fields }));
}

/** Ids of cards, in the order given. */
export const idsOf = (cards: readonly Card[]) => cards.map((card) => card.userSearchEngineID);
