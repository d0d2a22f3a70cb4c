export interface CheckboxRowProps {
  title: string;
  note?: string;
  checked: boolean;
  // A disabled row is also dimmed: it stands for a sprite the pack lacks.
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}

// The whole row is the checkbox's label, so a press anywhere in it toggles the box. The
// box shows what the player holds, not the press: a change the player does not take (or
// takes only once the host answers) leaves the box as it was until the player says otherwise.
export function CheckboxRow({ title, note, checked, disabled = false, onChange }: CheckboxRowProps) {
  return (
    <label class={disabled ? 'setting-row setting-disabled' : 'setting-row'}>
      <span class="setting-text">
        <span class="setting-title">{title}</span>
        {note !== undefined && <span class="setting-note">{note}</span>}
      </span>
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => {
          const box = event.currentTarget;
          const wanted = box.checked;
          box.checked = checked;
          onChange(wanted);
        }}
      />
    </label>
  );
}
