export interface CheckboxRowProps {
  title: string;
  note: string;
  checked: boolean;
  // A disabled row is also dimmed: it stands for a sprite the pack lacks.
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}

// The whole row is the checkbox's label, so a press anywhere in it toggles the box.
export function CheckboxRow({ title, note, checked, disabled = false, onChange }: CheckboxRowProps) {
  return (
    <label class={disabled ? 'setting-row setting-disabled' : 'setting-row'}>
      <span class="setting-text">
        <span class="setting-title">{title}</span>
        <span class="setting-note">{note}</span>
      </span>
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.currentTarget.checked)}
      />
    </label>
  );
}
