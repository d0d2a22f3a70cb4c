import { useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { BodyLayer } from './BodyLayer';
import { placeMenu, samePlacement, type MenuPlacement } from './menuPlacement';
import { nearestScrollTop } from './nearestScrollTop';
import { selectKeyOutcome } from './selectKeys';
import './selectControl.css';

export interface SelectOption {
  value: number;
  label: string;
}

export interface SelectControlProps {
  // Stored settings keep whatever type they were written with, so the value is
  // matched against the options exactly and may match none of them.
  value: unknown;
  options: SelectOption[];
  label: string;
  disabled?: boolean;
  onChange: (value: number) => void;
}

const emptyLabel = '選擇';

// A dropdown drawn in the panel's colours. The list is rendered into the
// document body: the panel's blurred backdrop would otherwise become the
// containing block of a fixed element and clip it.
export function SelectControl({ value, options, label, disabled = false, onChange }: SelectControlProps) {
  const id = useId();
  const listId = `${id}-listbox`;
  const optionId = (index: number) => `${id}-option-${index}`;
  const matched = options.findIndex((option) => option.value === value);
  const selectedIndex = matched < 0 ? 0 : matched;

  const [open, setOpen] = useState(false);
  const [activeIndex, setActiveIndex] = useState(selectedIndex);
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  const close = () => {
    setOpen(false);
    setPlacement(null);
  };

  const choose = (index: number) => {
    const option = options[index];
    if (!option) return;
    onChange(option.value);
    close();
  };

  const measure = (): MenuPlacement | null => {
    const button = buttonRef.current;
    if (!button) return null;
    const viewport = { width: window.innerWidth, height: window.innerHeight };
    return placeMenu(viewport, button.getBoundingClientRect(), options.length);
  };

  useLayoutEffect(() => {
    if (!open) return;
    setPlacement(measure());
    setActiveIndex(selectedIndex);
  }, [open, selectedIndex, options.length]);

  useLayoutEffect(() => {
    if (!open) return;
    const follow = () => {
      const next = measure();
      setPlacement((previous) => (next === null || samePlacement(previous, next) ? previous : next));
    };
    const closeOnPressOutside = (event: Event) => {
      const target = event.target instanceof Node ? event.target : null;
      if (target && (buttonRef.current?.contains(target) || listRef.current?.contains(target))) return;
      close();
    };
    window.addEventListener('scroll', follow, true);
    window.addEventListener('resize', follow);
    document.addEventListener('pointerdown', closeOnPressOutside, true);
    return () => {
      window.removeEventListener('scroll', follow, true);
      window.removeEventListener('resize', follow);
      document.removeEventListener('pointerdown', closeOnPressOutside, true);
    };
  }, [open, options.length]);

  const listShown = open && placement !== null;

  useLayoutEffect(() => {
    const list = listRef.current;
    const item = list?.children[activeIndex];
    if (!list || !(item instanceof HTMLElement)) return;
    const next = nearestScrollTop(list.scrollTop, list.clientHeight, item.offsetTop, item.offsetHeight);
    if (next !== list.scrollTop) list.scrollTop = next;
  }, [listShown, activeIndex]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (disabled) return;
    const { effect, preventDefault } = selectKeyOutcome(event.key, open, activeIndex, options.length);
    if (preventDefault) event.preventDefault();
    if (!effect) return;
    if (effect.kind === 'open') setOpen(true);
    else if (effect.kind === 'close') close();
    else if (effect.kind === 'highlight') setActiveIndex(effect.index);
    else choose(effect.index);
  };

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        class="setting-select"
        role="combobox"
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={listId}
        aria-activedescendant={open ? optionId(activeIndex) : undefined}
        disabled={disabled}
        onClick={() => {
          if (open) close();
          else if (!disabled) setOpen(true);
        }}
        onKeyDown={onKeyDown}
        onBlur={close}
      >
        <span class="setting-select-label">{options[selectedIndex]?.label ?? emptyLabel}</span>
        <span class="setting-select-chevron" aria-hidden="true" />
      </button>
      {listShown && (
        <BodyLayer>
          <div
            ref={listRef}
            id={listId}
            class="setting-select-menu"
            role="listbox"
            aria-label={label}
            style={{
              top: placement.top,
              left: placement.left,
              width: placement.width,
              maxHeight: placement.maxHeight,
            }}
            // Keeps the focus on the button, whose blur would close the list
            // before a press on an option could choose it.
            onMouseDown={(event) => event.preventDefault()}
          >
            {options.map((option, index) => (
              <div
                key={index}
                id={optionId(index)}
                role="option"
                aria-selected={option.value === value}
                class={index === activeIndex ? 'setting-select-option is-active' : 'setting-select-option'}
                onMouseEnter={() => setActiveIndex(index)}
                onClick={() => choose(index)}
              >
                {option.label}
              </div>
            ))}
          </div>
        </BodyLayer>
      )}
    </>
  );
}
