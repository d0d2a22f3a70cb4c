const closeName = '收起設定';

export function PanelHeader({ title, onClose }: { title: string; onClose: () => void }) {
  return (
    <div class="panel-heading">
      <div class="panel-heading-text">
        <div class="eyebrow">LUMO PET PLAYER</div>
        <h1 class="panel-title">{title}</h1>
      </div>
      <button type="button" class="icon-button" title={closeName} aria-label={closeName} onClick={onClose}>
        ×
      </button>
    </div>
  );
}
