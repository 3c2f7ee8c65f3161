// The browser test's steps for the input a page gets besides keys and touches: a gamepad
// through the browser's Gamepad API, the touch screen the browser reports, and what waits
// for the player's first gesture (sound, full screen). Each step plays a page of its own in a
// browser that, as browsers do by default, starts sound only after a gesture.
'use strict';
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const CONTROLS = '/tmp/controls.txt';  // the page's control report, in its own file system

// Headless Chromium has no pad: this one stands in for the browser's Gamepad API before the
// page loads (a pad in the standard layout, as browsers report most pads), and everything
// from SDL on is the game's own. It is plugged in when the test says so, as a player's pad
// shows itself to a page with its first button press.
function scripted_pad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Scripted pad (STANDARD GAMEPAD)', index: 0, connected: true,
               mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons};
  let plugged = false;
  Object.defineProperty(Navigator.prototype, 'getGamepads',
                        {configurable: true, value: () => (plugged ? [pad] : [])});
  window.scriptedPad = {
    plug() {
      plugged = true;
      pad.timestamp = performance.now();
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      dispatchEvent(event);
    },
    // {buttons: {index: pressed}, axes: {index: value}}
    set({buttons: pressed = {}, axes = {}}) {
      for (const [i, on] of Object.entries(pressed)) {
        buttons[i].pressed = on;
        buttons[i].value = on ? 1 : 0;
      }
      for (const [i, value] of Object.entries(axes)) pad.axes[i] = value;
      pad.timestamp = performance.now();
    },
  };
}
const PAD = {A: 0, X: 2, DPAD_UP: 12, DPAD_DOWN: 13};
const LEFT_Y = 1;

// t: the test's checks, picture measures and regions of the screen, and its log (note adds
// a line, log holds them).
async function run(url, t) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    for (const step of [gamepad, touch_screen_reported, first_gesture])
      try {
        await step(browser, url, t);
      } catch (e) {
        t.check(`${step.name}: ${e.message}`, false);
      }
  } finally {
    await browser.close();
  }
}

// A page of its own; its console goes to the test's log.
async function open(browser, url, name, t, {touch = false, before = null} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: t.W, height: t.H, hasTouch: touch});
  page.on('console', (m) => t.note(`${name}: ${m.text()}`));
  page.on('pageerror', (e) => t.note(`${name}: page error: ${e.message}`));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  const shoot = (shot) => page.screenshot({path: t.file(shot)});
  async function shoot_until(shot, seconds, condition) {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(250)) {
      await shoot(shot);
      if (condition(shot)) return true;
    }
    return false;
  }
  if (!await shoot_until(`${name}_home`, 60, t.shows_home))
    throw new Error('the home screen did not come');
  return {page, shoot, shoot_until};
}

async function gamepad(browser, url, t) {
  const {page, shoot, shoot_until} = await open(browser, url + '?seed=7', 'pad', t,
                                                {before: scripted_pad});
  const pad = (state) => page.evaluate((s) => window.scriptedPad.set(s), state);
  async function tap(button) {
    await pad({buttons: {[button]: true}});
    await sleep(150);
    await pad({buttons: {[button]: false}});
    await sleep(600);
  }
  await page.evaluate(() => window.scriptedPad.plug());
  await sleep(500);
  // A stick at rest reads a little off zero; SDL takes each axis's first reading for its
  // rest and sends nothing for it.
  await pad({axes: {[LEFT_Y]: 0.002}});
  await sleep(100);
  // The D-pad moves the focus from Play Endless down and back; A starts the round.
  const menu = t.ENDLESS_SIDE;
  await tap(PAD.DPAD_DOWN);
  await shoot('pad_down');
  await tap(PAD.DPAD_UP);
  await shoot('pad_up');
  const moved = t.difference('pad_home', 'pad_down', menu);
  const back = t.difference('pad_home', 'pad_up', menu);
  t.check('pad: the D-pad moves the focus through the menu and back',
          moved > 0.01 && back < moved / 3,
          `difference ${moved.toFixed(3)} down, ${back.toFixed(3)} back`);
  await tap(PAD.A);
  if (!t.check('pad: A starts a round',
               await shoot_until('pad_aiming', 30, (n) => !t.shows_home(n) &&
                                                          t.difference('pad_home', n) > 0.05)))
    return;
  await sleep(1500);

  // The left stick walks the player (the camera behind with it); a slight tilt, inside the
  // stick's dead zone, leaves it standing.
  async function held(axis_value, shot, seconds) {
    await shoot(`${shot}_before`);
    await pad({axes: {[LEFT_Y]: axis_value}});
    await sleep(seconds * 1000);
    await shoot(shot);
    await pad({axes: {[LEFT_Y]: 0}});
    await sleep(500);
    return t.difference(`${shot}_before`, shot);
  }
  const still = await held(0, 'pad_still', 0.7);
  // Backward, away from the ring the first ball comes from; the slight tilt for longer, so
  // that it would walk half as far as the full one if it walked.
  const slight = await held(0.18, 'pad_slight', 2);
  const walked = await held(1, 'pad_walked', 0.7);
  t.check('pad: the left stick moves the player', walked > 0.02 && walked > 3 * still,
          `difference ${walked.toFixed(3)} against ${still.toFixed(3)} standing`);
  t.check('pad: a tilt inside the dead zone does not', slight < Math.max(1.5 * still, walked / 4),
          `difference ${slight.toFixed(3)}`);

  await tap(PAD.X);
  // The stats line shows while the round runs (unless the ball comes straight back).
  const hit = () => t.log.some((l) => /^pad: Player hit!/.test(l));
  t.check('pad: X throws the first ball',
          await shoot_until('pad_thrown', 20, (n) => t.bright(n, t.STATS_LINE) > 0.05 || hit()),
          `bright share ${t.bright('pad_thrown', t.STATS_LINE).toFixed(3)}`);
  await page.close();
}

// The touch controls show before any touch where the browser reports a touch screen, and
// not on a plain desktop page; both pages start the round from the keyboard.
async function touch_screen_reported(browser, url, t) {
  const knob = {};
  for (const [name, touch] of [['touch_screen', true], ['desktop', false]]) {
    const {page, shoot_until} = await open(browser, url + '?seed=7', name, t, {touch});
    await page.keyboard.press('Enter', {delay: 50});
    if (!await shoot_until(`${name}_aiming`, 30, (n) => !t.shows_home(n)))
      throw new Error(`the ${name} page did not start a round`);
    await sleep(1500);
    await shoot_until(`${name}_aiming`, 1, () => true);
    knob[name] = t.fx(`${name}_aiming`, t.STICK_KNOB, 'mean');
    await page.close();
  }
  // The same room behind both: the knob's white lightens the floor where it shows.
  t.check('touch screen: the on-screen stick shows before any touch, and only there',
          knob.touch_screen > knob.desktop + 0.15,
          `knob's lightness ${knob.touch_screen.toFixed(3)} with a touch screen, ` +
          `${knob.desktop.toFixed(3)} without`);
}

// Sound waits for the first key press; full screen follows F11 and the option in Options,
// and a full screen chosen before stays waiting for the next key press after a reload.
async function first_gesture(browser, url, t) {
  const {page, shoot, shoot_until} =
      await open(browser, `${url}?seed=7&control-report=${CONTROLS}`, 'gesture', t);
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                          Module.SDL2.audioContext.state : 'none');
  const fullscreen = () => page.evaluate(() => document.fullscreenElement ?
                                               document.fullscreenElement.id : 'none');
  async function until(read, wanted, seconds = 3) {
    let seen;
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100))
      if ((seen = await read()) === wanted) break;
    return seen;
  }
  async function rect(path) {
    const report = await page.evaluate((f) => Module.FS.readFile(f, {encoding: 'utf8'}), CONTROLS);
    const re = new RegExp(`(^|/)${path}$`);
    for (const line of report.split('\n')) {
      const [name, ...r] = line.split(' ');
      if (re.test(name)) return r.map(Number);
    }
    return null;
  }
  async function click(path) {
    const r = await rect(path);
    if (!r) throw new Error(`no control ${path} on screen`);
    await page.mouse.click(r[0] + r[2] / 2, r[1] + r[3] / 2, {delay: 50});
  }

  await sleep(1000);
  const before = await audio();
  await page.keyboard.press('ArrowDown', {delay: 50});
  const after = await until(audio, 'running');
  t.check('sound: waits for the first key press and starts on it',
          before === 'suspended' && after === 'running', `${before}, then ${after}`);

  await page.keyboard.press('F11', {delay: 50});
  const on = await until(fullscreen, 'canvas');
  await sleep(500);
  await shoot('fullscreen');
  await page.keyboard.press('F11', {delay: 50});
  const off = await until(fullscreen, 'none');
  t.check('full screen: F11 puts the game in full screen and back',
          on === 'canvas' && off === 'none', `${on}, then ${off}`);
  t.check('full screen: the game draws there',
          t.fx('fullscreen', `${t.W}x${t.H}+0+0`, 'standard_deviation') > 0.05);

  await click('HomeScreen/.*/OptionsButton');
  await sleep(500);
  const scroll = await rect('OptionsPanel/.*/Scroll');
  await page.mouse.move(scroll[0] + scroll[2] / 2, scroll[1] + scroll[3] / 2);
  for (let i = 0; i < 10 && !await rect('OptionsPanel/.*/FullscreenButton'); i++) {
    await page.mouse.wheel({deltaY: 120});
    await sleep(200);
  }
  await click('OptionsPanel/.*/FullscreenButton');
  const chosen = await until(fullscreen, 'canvas');
  t.check('full screen: the option in Options puts the game in full screen',
          chosen === 'canvas', chosen);

  // The choice is kept; a page cannot begin in full screen, so it waits for a key press.
  await sleep(1500);
  await page.reload();
  if (!await shoot_until('gesture_reloaded', 60, t.shows_home))
    throw new Error('the home screen did not come back after the reload');
  await sleep(1000);
  const at_load = await fullscreen();
  await page.keyboard.press('ArrowDown', {delay: 50});
  const on_key = await until(fullscreen, 'canvas');
  t.check('full screen: chosen before, it comes back with the first key press after a reload',
          at_load === 'none' && on_key === 'canvas', `${at_load}, then ${on_key}`);
  // Waiting, not asking again every frame (each refusal is a line in the console).
  const refusals = t.log.filter((l) => /^gesture: .*requestFullscreen/.test(l)).length;
  t.check('full screen: the page waits for the key press without asking again and again',
          refusals <= 1, `${refusals} refusals`);
  await page.close();
}

module.exports = {run};
