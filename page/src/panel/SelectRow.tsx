import { SelectControl, type SelectOption } from './SelectControl';

export interface SelectRowProps {
  title: string;
  value: unknown;
  options: SelectOption[];
  // A sub-setting is indented under the switch it belongs to.
  sub?: boolean;
  disabled?: boolean;
  onChange: (value: number) => void;
}

// A setting chosen from a list: its title, and the panel's dropdown named after it.
export function SelectRow({ title, value, options, sub = false, disabled = false, onChange }: SelectRowProps) {
  return (
    <div class={sub ? 'setting-row sub-setting' : 'setting-row'}>
      <span class="setting-title">{title}</span>
      <SelectControl value={value} options={options} label={title} disabled={disabled} onChange={onChange} />
    </div>
  );
}
