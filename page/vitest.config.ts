import { defineConfig } from 'vitest/config';
import { jsxOptions } from './vite.config';

export default defineConfig({
  oxc: jsxOptions,
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
