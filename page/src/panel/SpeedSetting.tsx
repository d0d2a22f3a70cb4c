import { fullSpeedPercent, slowestSpeedPercent } from '../settings/effectiveSettings';

const title = '漫步速度';
const stepPercent = 5;

export interface SpeedSettingProps {
  // The speed the walk uses, already within the slider's range.
  value: number;
  disabled: boolean;
  onChange: (percent: number) => void;
}

export function SpeedSetting({ value, disabled, onChange }: SpeedSettingProps) {
  return (
    <div class="speed-setting">
      <div class="speed-setting-label">
        <span>{title}</span>
        <span class="speed-setting-value">{`${value}%`}</span>
      </div>
      <input
        type="range"
        class="speed-slider"
        min={slowestSpeedPercent}
        max={fullSpeedPercent}
        step={stepPercent}
        value={String(value)}
        aria-label={title}
        disabled={disabled}
        onInput={(event) => onChange(Number(event.currentTarget.value))}
      />
      <span class="speed-setting-note">10% 慢速 · 100% 原始速度</span>
    </div>
  );
}
