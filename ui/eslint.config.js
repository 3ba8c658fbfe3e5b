import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

export default tseslint.config(
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: globals.browser },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    // Views reach the service only through endpoint modules and the list store. (The sign-in
    // and onboarding flows in account/ are the shared package's, which uses httpClient.)
    files: [
      'shell/**/*.{ts,tsx}',
      'workspace/**/*.{ts,tsx}',
      'reader/**/*.{ts,tsx}',
      'insight/**/*.{ts,tsx}',
      'settings/**/*.{ts,tsx}',
    ],
    ignores: ['**/*.test.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['**/client/http/*', '**/client/http'],
              message: 'Views call endpoint modules, not the request clients.',
            },
            {
              group: ['**/client', '**/client/index'],
              importNames: ['apiClient', 'streamClient', 'httpClient'],
              message: 'Views call endpoint modules, not the request clients.',
            },
          ],
        },
      ],
    },
  },
);
