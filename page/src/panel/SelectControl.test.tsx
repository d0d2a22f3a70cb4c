import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SelectControl, type SelectOption } from './SelectControl';

const options: SelectOption[] = [1, 3, 5, 10].map((value) => ({ value, label: `${value} 分鐘` }));

let buttonRect = { left: 20, top: 100, bottom: 128, right: 104, width: 84, height: 28 };

function setViewport(width: number, height: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
}

beforeEach(() => {
  setViewport(260, 650);
  buttonRect = { left: 20, top: 100, bottom: 128, right: 104, width: 84, height: 28 };
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(
    () => ({ ...buttonRect, x: buttonRect.left, y: buttonRect.top, toJSON: () => ({}) }) as DOMRect,
  );
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function renderSelect(props: Partial<Parameters<typeof SelectControl>[0]> = {}) {
  const onChange = vi.fn();
  const result = render(
    <SelectControl value={5} options={options} label="閒置多久後睡著" onChange={onChange} {...props} />,
  );
  const button = screen.getByRole('combobox') as HTMLButtonElement;
  const list = () => document.querySelector<HTMLElement>('[role="listbox"]');
  const active = () => button.getAttribute('aria-activedescendant');
  const optionId = (index: number) =>
    `${button.getAttribute('aria-controls')!.replace(/-listbox$/, '')}-option-${index}`;
  return { ...result, onChange, button, list, active, optionId };
}

describe('SelectControl while closed', () => {
  it('shows the chosen label and announces a closed combobox', () => {
    const { button, list } = renderSelect();
    expect(button.textContent).toBe('5 分鐘');
    expect(button.getAttribute('aria-label')).toBe('閒置多久後睡著');
    expect(button.getAttribute('aria-haspopup')).toBe('listbox');
    expect(button.getAttribute('aria-expanded')).toBe('false');
    expect(button.getAttribute('aria-controls')).toMatch(/.+-listbox$/);
    expect(button.hasAttribute('aria-activedescendant')).toBe(false);
    expect(button.querySelector('.setting-select-chevron')?.getAttribute('aria-hidden')).toBe('true');
    expect(list()).toBeNull();
  });

  it.each([
    { name: 'a value that matches no option', value: 7, shown: '1 分鐘' },
    { name: 'a value of another type', value: '5', shown: '1 分鐘' },
  ])('shows the first label for $name', ({ value, shown }) => {
    expect(renderSelect({ value }).button.textContent).toBe(shown);
  });

  it('shows 選擇 without options', () => {
    expect(renderSelect({ options: [] }).button.textContent).toBe('選擇');
  });

  it('gives every control its own ids', () => {
    render(
      <>
        <SelectControl value={1} options={options} label="a" onChange={() => {}} />
        <SelectControl value={1} options={options} label="b" onChange={() => {}} />
      </>,
    );
    const [first, second] = screen.getAllByRole('combobox');
    expect(first.getAttribute('aria-controls')).not.toBe(second.getAttribute('aria-controls'));
  });

  it.each(['Home', 'End', 'Escape', 'Tab'])('leaves %s alone', (key) => {
    const { button, list } = renderSelect();
    expect(fireEvent.keyDown(button, { key })).toBe(true);
    expect(list()).toBeNull();
  });
});

describe('SelectControl opening', () => {
  it('draws the list in the document body at its computed place, with the selected option marked', () => {
    const { button, list, active, optionId, container } = renderSelect();
    fireEvent.click(button);
    const listbox = list()!;
    expect(button.getAttribute('aria-expanded')).toBe('true');
    expect(document.body.contains(listbox)).toBe(true);
    expect(container.contains(listbox)).toBe(false);
    expect(listbox.id).toBe(button.getAttribute('aria-controls'));
    expect(listbox.getAttribute('aria-label')).toBe('閒置多久後睡著');
    expect(listbox.style.top).toBe('132px');
    expect(listbox.style.left).toBe('20px');
    expect(listbox.style.width).toBe('112px');
    expect(listbox.style.maxHeight).toBe('220px');
    const shown = screen.getAllByRole('option');
    expect(shown.map((option) => option.id)).toEqual([0, 1, 2, 3].map(optionId));
    expect(shown.map((option) => option.getAttribute('aria-selected'))).toEqual(['false', 'false', 'true', 'false']);
    expect(active()).toBe(optionId(2));
    expect(shown[2].classList.contains('is-active')).toBe(true);
  });

  it('marks no option and highlights the first when the value matches none', () => {
    const { button, active, optionId } = renderSelect({ value: 7 });
    fireEvent.click(button);
    expect(screen.getAllByRole('option').filter((o) => o.getAttribute('aria-selected') === 'true')).toEqual([]);
    expect(active()).toBe(optionId(0));
  });

  it.each(['ArrowDown', 'ArrowUp', 'Enter', ' '])('opens on %s without choosing', (key) => {
    const { button, list, active, optionId, onChange } = renderSelect();
    expect(fireEvent.keyDown(button, { key })).toBe(false);
    expect(list()).not.toBeNull();
    expect(active()).toBe(optionId(2));
    expect(onChange).not.toHaveBeenCalled();
  });

  it('starts again from the chosen option after being closed', () => {
    const { button, active, optionId } = renderSelect();
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    fireEvent.keyDown(button, { key: 'Escape' });
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    expect(active()).toBe(optionId(2));
  });

  it('highlights the new chosen option when the value changes while open', () => {
    const { button, active, optionId, rerender, onChange } = renderSelect();
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'Home' });
    rerender(<SelectControl value={10} options={options} label="閒置多久後睡著" onChange={onChange} />);
    expect(active()).toBe(optionId(3));
  });

  it('stays closed while disabled', () => {
    const { button, list } = renderSelect({ disabled: true });
    expect(button.disabled).toBe(true);
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    expect(list()).toBeNull();
  });
});

describe('SelectControl keyboard while open', () => {
  it('walks the options with wrap-around and chooses with Enter', () => {
    const { button, list, active, optionId, onChange } = renderSelect();
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    const steps: Array<[string, number]> = [
      ['ArrowDown', 3],
      ['ArrowDown', 0],
      ['ArrowUp', 3],
      ['ArrowUp', 2],
      ['Home', 0],
      ['ArrowUp', 3],
      ['End', 3],
      ['Home', 0],
      ['ArrowDown', 1],
    ];
    for (const [key, index] of steps) {
      expect(fireEvent.keyDown(button, { key })).toBe(false);
      expect(active(), key).toBe(optionId(index));
    }
    expect(onChange).not.toHaveBeenCalled();
    expect(fireEvent.keyDown(button, { key: 'Enter' })).toBe(false);
    expect(onChange.mock.calls).toEqual([[3]]);
    expect(list()).toBeNull();
    expect(button.getAttribute('aria-expanded')).toBe('false');
  });

  it('chooses with the space bar', () => {
    const { button, onChange } = renderSelect();
    fireEvent.keyDown(button, { key: ' ' });
    fireEvent.keyDown(button, { key: 'End' });
    fireEvent.keyDown(button, { key: ' ' });
    expect(onChange.mock.calls).toEqual([[10]]);
  });

  it('closes on Escape without choosing', () => {
    const { button, list, onChange } = renderSelect();
    fireEvent.keyDown(button, { key: 'ArrowDown' });
    expect(fireEvent.keyDown(button, { key: 'Escape' })).toBe(false);
    expect(list()).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
  });

  it('leaves other keys to the page', () => {
    const { button, list } = renderSelect();
    fireEvent.click(button);
    expect(fireEvent.keyDown(button, { key: 'a' })).toBe(true);
    expect(list()).not.toBeNull();
  });
});

describe('SelectControl pointer', () => {
  it('toggles on presses of the button without choosing', () => {
    const { button, list, onChange } = renderSelect();
    fireEvent.click(button);
    fireEvent.pointerDown(button);
    fireEvent.click(button);
    expect(list()).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
  });

  it('highlights the option under the pointer and chooses the clicked one', () => {
    const { button, list, active, optionId, onChange } = renderSelect();
    fireEvent.click(button);
    const option = screen.getAllByRole('option')[0];
    fireEvent.mouseEnter(option);
    expect(active()).toBe(optionId(0));
    fireEvent.pointerDown(option);
    expect(fireEvent.mouseDown(option)).toBe(false);
    expect(list()).not.toBeNull();
    fireEvent.click(option);
    expect(onChange.mock.calls).toEqual([[1]]);
    expect(list()).toBeNull();
  });

  it('closes on a press outside and lets the press go on', () => {
    const { button, list, onChange } = renderSelect();
    const elsewhere = document.createElement('div');
    document.body.append(elsewhere);
    const reached = vi.fn();
    elsewhere.addEventListener('pointerdown', reached);
    fireEvent.click(button);
    expect(fireEvent.pointerDown(elsewhere)).toBe(true);
    expect(reached).toHaveBeenCalledTimes(1);
    expect(list()).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
    elsewhere.remove();
  });

  it('closes when the button loses focus', () => {
    const { button, list } = renderSelect();
    fireEvent.click(button);
    fireEvent.blur(button);
    expect(list()).toBeNull();
  });
});

describe('SelectControl placement while open', () => {
  it('follows its button when anything scrolls and when the window is resized', () => {
    const { button, list } = renderSelect();
    fireEvent.click(button);
    const scroller = document.createElement('div');
    document.body.append(scroller);

    buttonRect = { ...buttonRect, top: 60, bottom: 88 };
    fireEvent.scroll(scroller);
    expect(list()!.style.top).toBe('92px');

    buttonRect = { ...buttonRect, top: 400, bottom: 428 };
    setViewport(260, 420);
    fireEvent(window, new Event('resize'));
    expect(list()!.style.top).toBe(`${400 - 136 - 4}px`);
    scroller.remove();
  });

  it('stops following once closed', () => {
    const { button, list } = renderSelect();
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'Escape' });
    buttonRect = { ...buttonRect, top: 60, bottom: 88 };
    fireEvent.scroll(window);
    expect(list()).toBeNull();
  });
});
