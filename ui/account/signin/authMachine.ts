import { and, assign, enqueueActions, fromPromise, not, setup, stateIn } from 'xstate';
import { user } from '../../client';
import { isEmailAddress, isMobileNumber } from './accountRules';
import * as effects from './authEffects';
import { EMPTY_CODE, type AuthContext, type AuthEvent, type AuthInput } from './authTypes';

const joined = (context: AuthContext) => context.code.join('');

/** One-second countdown timer; each tick asks the machine to lower the count or stop. */
function startTimer(read: () => number, tick: () => void, stop: () => void) {
  const timer = setInterval(() => {
    if (read() >= 1) tick();
    else {
      clearInterval(timer);
      stop();
    }
  }, 1000);
  return timer;
}

/**
 * The sign-in flow: code, password and provider sign-in, and the password reset. A parallel
 * machine: `countdown` keeps the two resend counts, `signin` walks the views.
 */
export const authMachine = setup({
  types: {
    context: {} as AuthContext,
    events: {} as AuthEvent,
    input: {} as AuthInput,
  },
  guards: {
    isTosChecked: ({ context }) => context.region === 'gb' || context.checkedTos,
    hasValidCode: ({ context }) => joined(context).trim().length === 4,
    hasValidEmail: ({ context }) =>
      isEmailAddress(context.email) || (context.region === 'cn' && isMobileNumber(context.email)),
    hasValidPassword: ({ context }) => context.password !== '',
    isValidatingCode: stateIn('#loginCodeCheck'),
    isValidatingPasswordCode: stateIn('#resetCodeCheck'),
    canResendLoginCode: ({ context }) => context.loginCountDown === 0,
    canResendForgotPasswordCode: ({ context }) => context.forgotPasswordCountDown === 0,
  },
  actions: {
    initLang: () => effects.initLang(),
    authThirdPartyAccount: ({ context, event }) => {
      if (event.type === 'auth.third') effects.authThirdPartyAccount(context, event.provider);
    },
    showTosError: () => effects.raise(-70003),
    flipTos: assign({ checkedTos: ({ context }) => !context.checkedTos }),
    storeEmail: assign({
      email: ({ context, event }) => (event.type === 'change.email' ? event.value : context.email),
    }),
    resetCode: assign({ code: () => [...EMPTY_CODE] as AuthContext['code'] }),
    updateCode: assign({
      code: ({ context, event }) => (event.type === 'update.code' ? event.code : context.code),
    }),
    requestEmailCode: ({ context }) => {
      // A resend takes effect only once the last count's timer has cleared itself.
      if (context.loginCodeTimer) return;
      effects.requestEmailCode(context.email);
    },
    startLoginCountDown: enqueueActions(({ context, enqueue, self }) => {
      if (context.loginCodeTimer) return;
      const timer = startTimer(
        () => self.getSnapshot().context.loginCountDown,
        () => self.send({ type: 'countDown.login' }),
        () => self.send({ type: 'countDown.stop.login' }),
      );
      enqueue.assign({ loginCountDown: 60, loginCodeTimer: timer });
      enqueue.raise({ type: 'countDown.login' });
    }),
    stopLoginCountDown: enqueueActions(({ context, enqueue }) => {
      if (context.loginCodeTimer) clearInterval(context.loginCodeTimer);
      enqueue.assign({ loginCodeTimer: undefined });
    }),
    requestForgotPasswordCode: ({ context, self }) =>
      effects.requestForgotPasswordCode(context.email, (type) => self.send({ type })),
    startForgotPasswordCountDown: enqueueActions(({ context, enqueue, self }) => {
      if (context.forgotPasswordCodeTimer) return;
      const timer = startTimer(
        () => self.getSnapshot().context.forgotPasswordCountDown,
        () => self.send({ type: 'countDown.forgotPassword' }),
        () => self.send({ type: 'countDown.stop.forgotPassword' }),
      );
      enqueue.assign({ forgotPasswordCountDown: 60, forgotPasswordCodeTimer: timer });
      enqueue.raise({ type: 'countDown.forgotPassword' });
    }),
    stopForgotPasswordCountDown: enqueueActions(({ context, enqueue }) => {
      if (context.forgotPasswordCodeTimer) clearInterval(context.forgotPasswordCodeTimer);
      enqueue.assign({ forgotPasswordCodeTimer: undefined });
    }),
    // Runs on an invoked sign-in's done event, whose output is the reply's data.
    saveAuthToken: ({ event }) => {
      const { output } = event as unknown as { output?: { token?: unknown } };
      if (typeof output?.token === 'string') effects.saveAuthToken(output.token);
    },
    goTo: ({ context }) => effects.goTo(context.redirectTo),
  },
  actors: {
    login: fromPromise(({ input }: { input: { email: string; code: string } }) =>
      user.login(input.email, input.code),
    ),
    validatePassword: fromPromise(({ input }: { input: { username: string; password: string } }) =>
      user.loginWithPassword(input.username, input.password),
    ),
    validateForgotPasswordCode: fromPromise(
      ({ input }: { input: { email: string; code: string } }) =>
        user.verifyForgetPasswordCode(input.email, input.code),
    ),
    resetPassword: fromPromise(
      ({
        input,
      }: {
        input: { username: string; code: string; password: string; repeatPassword: string };
      }) => effects.resetPassword(input),
    ),
  },
}).createMachine({
  id: 'auth',
  type: 'parallel',
  context: ({ input }) => ({
    ...input,
    email: '',
    password: '',
    newPassword: '',
    confirmNewPassword: '',
    code: [...EMPTY_CODE] as AuthContext['code'],
    loginCountDown: 0,
    forgotPasswordCountDown: 0,
    loginCodeTimer: undefined,
    forgotPasswordCodeTimer: undefined,
    checkedTos: true,
    isValidatingForgotPasswordEmail: false,
  }),
  states: {
    countdown: {
      on: {
        'countDown.login': {
          guard: ({ context }) => context.loginCountDown > 0,
          actions: assign({ loginCountDown: ({ context }) => context.loginCountDown - 1 }),
        },
        'countDown.forgotPassword': {
          guard: ({ context }) => context.forgotPasswordCountDown > 0,
          actions: assign({
            forgotPasswordCountDown: ({ context }) => context.forgotPasswordCountDown - 1,
          }),
        },
        'countDown.stop.login': { actions: assign({ loginCodeTimer: undefined }) },
        'countDown.stop.forgotPassword': {
          actions: assign({ forgotPasswordCodeTimer: undefined }),
        },
        'change.signPageType': {
          actions: assign({ signPageType: ({ event }) => event.signPageType, email: '' }),
        },
      },
    },
    signin: {
      initial: 'idle',
      states: {
        idle: {
          entry: 'initLang',
          on: {
            'auth.third': [
              { guard: 'isTosChecked', actions: 'authThirdPartyAccount' },
              { actions: 'showTosError' },
            ],
            'auth.email': [
              { guard: 'isTosChecked', target: 'inputEmail' },
              { actions: 'showTosError' },
            ],
            'toggle.tos': { actions: 'flipTos' },
          },
        },
        inputEmail: {
          on: {
            'auth.third': [
              { guard: 'isTosChecked', actions: 'authThirdPartyAccount' },
              { actions: 'showTosError' },
            ],
            'submit.email': {
              guard: and(['hasValidEmail', 'isTosChecked']),
              target: 'inputEmailCode',
              actions: [
                'resetCode',
                'stopLoginCountDown',
                'requestEmailCode',
                'startLoginCountDown',
              ],
            },
            'change.email': { actions: 'storeEmail' },
            'toggle.tos': { actions: 'flipTos' },
          },
        },
        inputEmailCode: {
          initial: 'input',
          on: {
            'auth.password': { guard: not('isValidatingCode'), target: 'inputPassword' },
            back: { guard: not('isValidatingCode'), target: 'inputEmail' },
            'resend.code': {
              guard: and(['canResendLoginCode', not('isValidatingCode')]),
              actions: ['requestEmailCode', 'startLoginCountDown'],
            },
          },
          states: {
            input: {
              on: {
                'update.code': { actions: 'updateCode' },
                'submit.code': { guard: 'hasValidCode', target: 'validating' },
              },
            },
            validating: {
              id: 'loginCodeCheck',
              invoke: {
                src: 'login',
                input: ({ context }) => ({ email: context.email, code: joined(context) }),
                onDone: { target: 'end', actions: 'saveAuthToken' },
                onError: { target: 'input', actions: 'resetCode' },
              },
            },
            end: { type: 'final' },
          },
          onDone: 'authed',
        },
        inputPassword: {
          initial: 'input',
          on: {
            back: 'inputEmailCode',
            'auth.email': 'inputEmailCode',
            'forgot.password': 'forgotPassword',
          },
          states: {
            input: {
              on: {
                'input.password': {
                  actions: assign({ password: ({ event }) => event.value }),
                },
                'submit.password': { guard: 'hasValidPassword', target: 'validating' },
              },
            },
            validating: {
              invoke: {
                src: 'validatePassword',
                input: ({ context }) => ({
                  username: context.email,
                  password: context.password,
                }),
                onDone: { target: 'end', actions: 'saveAuthToken' },
                onError: { target: 'input', actions: assign({ password: '' }) },
              },
            },
            end: { type: 'final' },
          },
          onDone: 'authed',
        },
        forgotPassword: {
          on: {
            back: 'inputPassword',
            'submit.email': {
              guard: 'hasValidEmail',
              actions: [
                'resetCode',
                'stopForgotPasswordCountDown',
                'requestForgotPasswordCode',
                assign({ isValidatingForgotPasswordEmail: true }),
              ],
            },
            'submit.email.success': {
              target: 'inputForgotPasswordCode',
              actions: [
                'startForgotPasswordCountDown',
                assign({ isValidatingForgotPasswordEmail: false }),
              ],
            },
            'submit.email.error': {
              actions: assign({ isValidatingForgotPasswordEmail: false }),
            },
            'change.email': { actions: 'storeEmail' },
          },
        },
        inputForgotPasswordCode: {
          initial: 'input',
          on: {
            back: 'forgotPassword',
            'resend.code': {
              guard: and(['canResendForgotPasswordCode', not('isValidatingPasswordCode')]),
              actions: ['requestForgotPasswordCode', 'startForgotPasswordCountDown'],
            },
          },
          states: {
            input: {
              on: {
                'update.code': { actions: 'updateCode' },
                'submit.code': { guard: 'hasValidCode', target: 'validating' },
              },
            },
            validating: {
              id: 'resetCodeCheck',
              invoke: {
                src: 'validateForgotPasswordCode',
                input: ({ context }) => ({ email: context.email, code: joined(context) }),
                onDone: 'end',
                onError: { target: 'input', actions: 'resetCode' },
              },
            },
            end: { type: 'final' },
          },
          onDone: 'newPassword',
        },
        newPassword: {
          initial: 'input',
          on: { back: 'forgotPassword' },
          states: {
            input: {
              entry: assign({ newPassword: '', confirmNewPassword: '' }),
              on: {
                'input.newPassword': {
                  actions: assign({ newPassword: ({ event }) => event.value }),
                },
                'input.confirmNewPassword': {
                  actions: assign({ confirmNewPassword: ({ event }) => event.value }),
                },
                'submit.newPassword': 'submitting',
              },
            },
            submitting: {
              invoke: {
                src: 'resetPassword',
                input: ({ context }) => ({
                  username: context.email,
                  code: joined(context),
                  password: context.newPassword,
                  repeatPassword: context.confirmNewPassword,
                }),
                onDone: 'end',
                onError: {
                  target: 'input',
                  actions: assign({ newPassword: '', confirmNewPassword: '' }),
                },
              },
            },
            end: { type: 'final' },
          },
          onDone: 'inputPassword',
        },
        authed: { type: 'final', entry: 'goTo' },
      },
    },
  },
});
