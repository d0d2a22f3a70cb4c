export function EmptyState({ onImport }: { onImport: () => void }) {
  return (
    <div class="empty-state">
      <p>載入 Packsmith 匯出的 .lumopack.zip，讓角色出現在桌面上。</p>
      <button type="button" class="primary-button" onClick={onImport}>
        匯入 .lumopack.zip
      </button>
    </div>
  );
}
