import type { RefObject } from 'preact';

export interface EmptyStateProps {
  onImport: () => void;
  importRef: RefObject<HTMLButtonElement>;
  // Loads the sample pack that comes with the program; absent where none is installed.
  onLoadSample?: () => void;
}

export function EmptyState({ onImport, importRef, onLoadSample }: EmptyStateProps) {
  return (
    <div class="empty-state">
      <p>載入 Packsmith 匯出的 .lumopack.zip，讓角色出現在桌面上。</p>
      {onLoadSample && (
        <button type="button" class="primary-button sample-button" onClick={onLoadSample}>
          先試試內附的範例角色
        </button>
      )}
      <button
        ref={importRef}
        type="button"
        class={onLoadSample ? 'secondary-button import-button' : 'primary-button import-button'}
        onClick={onImport}
      >
        匯入 .lumopack.zip
      </button>
    </div>
  );
}
