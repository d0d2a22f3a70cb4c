import { defineConfig } from 'vitest/config';

// The test runner brings its own Vite, whose transform (esbuild) takes the JSX settings in its
// own words; they say what vite.config.ts says to the build's.
export default defineConfig({
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
