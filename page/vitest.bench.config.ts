import { defineConfig } from 'vitest/config';

// Benchmarks that print figures; nothing here is timed against a limit.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
    testTimeout: 300000,
  },
});
