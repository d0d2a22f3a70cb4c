import type { RefObject } from 'preact';

export interface EmptyStateProps {
  onImport: () => void;
  importRef: RefObject<HTMLButtonElement>;
}

export function EmptyState({ onImport, importRef }: EmptyStateProps) {
  return (
    <div class="empty-state">
      <p>載入 Packsmith 匯出的 .lumopack.zip，讓角色出現在桌面上。</p>
      <button ref={importRef} type="button" class="primary-button" onClick={onImport}>
        匯入 .lumopack.zip
      </button>
    </div>
  );
}
