const title = '漫步速度';

export interface SpeedSettingProps {
  // Shown as stored, even outside the slider's range; the slider itself settles
  // at the nearer end.
  value: unknown;
  disabled: boolean;
  onChange: (percent: number) => void;
}

export function SpeedSetting({ value, disabled, onChange }: SpeedSettingProps) {
  return (
    <div class="speed-setting">
      <div class="speed-setting-label">
        <span>{title}</span>
        <span class="speed-setting-value">{`${String(value)}%`}</span>
      </div>
      <input
        type="range"
        class="speed-slider"
        min={10}
        max={100}
        step={5}
        value={String(value)}
        aria-label={title}
        disabled={disabled}
        onInput={(event) => onChange(Number(event.currentTarget.value))}
      />
      <span class="speed-setting-note">10% 慢速 · 100% 原始速度</span>
    </div>
  );
}
