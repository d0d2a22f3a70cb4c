// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const sourceRoot = dirname(fileURLToPath(import.meta.url));

// Each folder may import its own files and the folders of a lower rank only, so no two
// folders import each other and a change to a lower one never has to know the higher ones.
const rankOf: Record<string, number> = {
  model: 0,
  shell: 0,
  settings: 1,
  player: 2,
  panel: 3,
  view: 4,
};

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

function folderOf(path: string): string {
  return relative(sourceRoot, path).split(/[\\/]/)[0] ?? '';
}

function importedPaths(file: string): string[] {
  const text = readFileSync(file, 'utf8');
  const specifiers = [...text.matchAll(/(?:from|import)\s*\(?'(\.[^']*)'/g)].map((match) => match[1] ?? '');
  return specifiers.map((specifier) => resolve(dirname(file), specifier));
}

function isTestOnly(path: string): boolean {
  return /\.test\.tsx?$/.test(path) || relative(sourceRoot, path).split(/[\\/]/).includes('testing');
}

describe('folder layers', () => {
  it.each(Object.keys(rankOf))('%s imports no folder of its own rank or above', (folder) => {
    const crossings = sourceFiles(join(sourceRoot, folder)).flatMap((file) =>
      importedPaths(file)
        .map(folderOf)
        .filter((imported) => imported !== folder && (rankOf[imported] ?? Infinity) >= (rankOf[folder] ?? 0))
        .map((imported) => `${relative(sourceRoot, file)} → ${imported}`),
    );
    expect(crossings).toEqual([]);
  });

  // Fakes and fixtures live in `testing/` folders, which the built page never reaches.
  it('keeps test-only modules out of the page', () => {
    const production = sourceFiles(sourceRoot).filter((file) => !isTestOnly(file));
    const reaches = production.flatMap((file) =>
      importedPaths(file)
        .filter(isTestOnly)
        .map((imported) => `${relative(sourceRoot, file)} → ${relative(sourceRoot, imported)}`),
    );
    expect(production.length).toBeGreaterThan(0);
    expect(reaches).toEqual([]);
  });

  it('knows every folder of the page source', () => {
    const folders = readdirSync(sourceRoot, { withFileTypes: true })
      .filter((entry) => entry.isDirectory())
      .map((entry) => entry.name);
    expect(folders.sort()).toEqual(Object.keys(rankOf).sort());
  });
});
