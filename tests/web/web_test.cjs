// The browser build played through the real page in headless Chromium, with the browser's own
// input events (keys, touches): the home screen, a round started and thrown, the touch stick,
// a round lost, the record kept across a reload, a damaged saved file kept aside, two tabs
// saving at once, a tab closed as it saves, a save that the browser's storage refuses; then
// a gamepad, the touch screen the browser reports, sound and full screen (input_steps.cjs).
// No page may show a WebGL warning or GL error.
// Usage: node web_test.cjs URL SHOTS_DIR (run by web_test.sh, which serves the page).
'use strict';
const {execFileSync} = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');
const input_steps = require('./input_steps.cjs');

const [url, shots] = process.argv.slice(2);
const W = 1280, H = 720;
const TITLE = '520x70+380+20';         // the home screen's title
const RECORD_LINE = '360x24+290+340';  // "No rounds played yet." or the best round
const STATS_LINE = '700x24+28+26';     // the round's stats line, once the ball is thrown
const ENDLESS_SIDE = '360x435+290+162';  // the home screen's column with Play Endless
const STICK_KNOB = '40x40+95+585';     // the middle of the on-screen stick's knob, at rest
const NOTICE = '840x28+220+628';       // "Records could not be saved: ..."
const SAVES = '/saves/dodgeroom';
const STATS_FILE = SAVES + '/player_stats.cfg';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(what, ok, detail) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail === undefined ? '' : ` (${detail})`}`);
  if (!ok) failures++;
  return ok;
}
function require_(what, ok, detail) {
  if (!check(what, ok, detail)) throw new Error('cannot go on after: ' + what);
}

// Pictures, measured with ImageMagick.
const file = (name) => path.join(shots, name + '.png');
function fx(name, geometry, expression) {
  return Number(execFileSync('convert', [file(name), '-crop', geometry, '+repage', '-format',
                                         `%[fx:${expression}]`, 'info:']).toString());
}
// The share of bright pixels in a region.
const bright = (name, geometry) =>
  Number(execFileSync('convert', [file(name), '-crop', geometry, '+repage', '-colorspace', 'Gray',
                                  '-threshold', '75%', '-format', '%[fx:mean]', 'info:']).toString());
function difference(a, b, geometry = `${W}x${H}+0+0`) {
  try {
    execFileSync('compare', ['-metric', 'RMSE', file(a) + `[${geometry}]`, file(b) + `[${geometry}]`,
                             'null:'], {stdio: ['ignore', 'ignore', 'pipe']});
    return 0;
  } catch (e) {  // compare exits 1 when the pictures differ and prints "RMSE (share)"
    const m = /\(([0-9.e-]+)\)/.exec(e.stderr.toString());
    if (!m) throw e;
    return Number(m[1]);
  }
}

// The records file as the browser's storage holds it (IDBFS keeps each file under its path
// in the database named after the folder it is mounted on); null when it holds none.
function stored_records(tab) {
  return tab.evaluate((file) => new Promise((resolve) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => resolve(get.result && get.result.contents ?
                                    new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), STATS_FILE);
}
// The rounds that they count, once they count `expected` (the copy of a save takes a moment)
// or a few seconds have passed.
async function stored_rounds(tab, expected = null) {
  for (const end = Date.now() + 5000; ; await sleep(200)) {
    const rounds = /\[stats\][^[]*rounds_played = (\d+)/.exec(await stored_records(tab));
    const count = rounds ? Number(rounds[1]) : 0;
    if (expected === null || count === expected || Date.now() > end) return count;
  }
}

// Two tabs side by side (each in a window of its own, so that both play), each losing its
// rounds at the same moment as the other. The tabs are not told of each other's saves, so
// each one saves onto a copy of the records that the other has replaced, and every write to
// the storage starts late, which leaves time for the other's save to come between a read
// and a write: every round lost must be in the records. Then a tab closed the moment its
// round is lost: that round is in the records too.
async function colliding_saves(browser, url, shoot_until, home, note) {
  const ROUNDS = 3;
  const session = await browser.target().createCDPSession();
  async function open_window(name, seed) {
    const blank = 'about:blank#' + name;
    await session.send('Target.createTarget', {url: blank, newWindow: true});
    const tab = await (await browser.waitForTarget((t) => t.url() === blank)).page();
    const said = [];
    tab.on('console', (m) => {
      said.push(m.text());
      note(`${name} window: ${m.text()}`);
    });
    await tab.evaluateOnNewDocument(() => {
      delete window.BroadcastChannel;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode) {
        if (mode === 'readwrite' && !window.fastStorage)
          for (const end = performance.now() + 150; performance.now() < end;);
        return transaction.apply(this, arguments);
      };
    });
    await tab.goto(url + `?seed=${seed}&balls=30`);
    return {tab, said, name, hits: () => said.filter((l) => /^Player hit!/.test(l)).length};
  }
  const windows = [await open_window('left', 11), await open_window('right', 11)];
  for (const w of windows)
    if (!check(`colliding saves: the ${w.name} window shows the home screen`,
               await shoot_until(`${w.name}_window`, 90, home, w.tab)))
      return;
  const before = await stored_rounds(windows[0].tab);
  // Both rounds end together, many times over: the same seed, the same keys at once.
  let lost = 0;
  for (let round = 0; round < ROUNDS; round++) lost += await lose_rounds(windows, round ? 'r' : 'Enter');
  const after = await stored_rounds(windows[0].tab, before + lost);
  check('colliding saves: every round that the two windows lost is in the records',
        lost >= 2 * ROUNDS && after === before + lost, `${before} + ${lost} lost, ${after} stored`);

  // The closing tab's reads of the storage answer too late, as they may for a tab that
  // closes: only what it keeps as it goes keeps the round. (It first takes in the other's
  // last save, so that the round it keeps is not one it made onto an outdated file.)
  const [closing, staying] = windows;
  await closing.tab.evaluate(() => Module.persistSaves());
  await sleep(500);
  await closing.tab.evaluate(() => {
    window.fastStorage = true;
    const getAll = IDBObjectStore.prototype.getAll;
    IDBObjectStore.prototype.getAll = function () {
      return Object.defineProperty(getAll.apply(this, arguments), 'onsuccess', {set() {}});
    };
  });
  const closed = await lose_rounds([closing]);
  await closing.tab.close({runBeforeUnload: true});  // as a player closes it: its page unloads
  const kept = await stored_rounds(staying.tab, after + 1);
  check('colliding saves: a tab closed the moment its round is lost keeps that round',
        closed === 1 && kept === after + 1, `${after} then ${kept}`);
  await refused_save(staying, shoot_until);
  await staying.tab.close();
}

// Starts a round in each window at once and waits until each has lost it (looking every
// 20 ms, so that what follows a loss comes at once). Returns how many rounds were lost.
async function lose_rounds(windows, key = 'r') {
  const hits = windows.map((w) => w.hits());
  await Promise.all(windows.map((w) => w.tab.keyboard.press(key, {delay: 50})));
  await sleep(2000);
  await Promise.all(windows.map((w) => w.tab.keyboard.press('t', {delay: 50})));
  for (const end = Date.now() + 60000; Date.now() < end; await sleep(20))
    if (windows.every((w, i) => w.hits() > hits[i])) break;
  return windows.reduce((n, w, i) => n + w.hits() - hits[i], 0);
}

// A round lost while the browser's storage refuses every write: the save says so, in one
// line and in the game's notice, as a failed save does on the desktop.
async function refused_save(w, shoot_until) {
  await w.tab.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  const lost = await lose_rounds([w]);
  const line = /cannot save \/saves\/dodgeroom\/player_stats\.cfg \(the browser's storage refused it \(QuotaExceededError\)\)/;
  for (const end = Date.now() + 5000; Date.now() < end && !w.said.some((l) => line.test(l));) await sleep(100);
  check('refused: a save that the storage refuses is said in one line',
        lost === 1 && w.said.filter((l) => line.test(l)).length === 1,
        w.said.filter((l) => /cannot save/.test(l)).join(' | '));
  // The notice's reddish text at the bottom of the screen.
  const notice = (name) => fx(name, NOTICE, 'mean.r - mean.b') > 0.02;
  check('refused: and shown in the game\'s notice', await shoot_until('refused', 5, notice, w.tab),
        `red over blue ${fx('refused', NOTICE, 'mean.r - mean.b').toFixed(3)}`);
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
    // No touch screen reported: the touch controls come with the first touch.
    defaultViewport: {width: W, height: H},
  });
  const log = [];
  const gl_warnings = [];  // what the browser says of the page's WebGL calls, from every page
  function note(line) {
    log.push(line);
    if (/WebGL|GL_INVALID|GL_OUT_OF_MEMORY/.test(line)) gl_warnings.push(line);
  }
  let page;
  try {
    page = await browser.newPage();
    page.on('console', (m) => note(m.text()));
    page.on('pageerror', (e) => note('page error: ' + e.message));
    const cdp = await page.target().createCDPSession();
    const shoot = (name, tab = page) => tab.screenshot({path: file(name)});
    async function shoot_until(name, seconds, condition, tab = page) {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(500)) {
        await shoot(name, tab);
        if (condition(name)) return true;
      }
      return false;
    }
    const said = (pattern) => log.some((line) => pattern.test(line));
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                            {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    const fs_call = (fn, ...args) => page.evaluate(fn, ...args);
    const shows_home = (name) => bright(name, TITLE) > 0.15;

    await page.goto(url + '?seed=7');
    require_('home: the page draws the home screen with its title',
             await shoot_until('home', 60, shows_home), `bright share ${bright('home', TITLE).toFixed(3)}`);
    check('home: the picture is not blank', fx('home', `${W}x${H}+0+0`, 'standard_deviation') > 0.05);

    await page.keyboard.press('Enter', {delay: 50});
    require_('aiming: Enter starts a round',
             await shoot_until('aiming', 60, (n) => !shows_home(n) && difference('home', n) > 0.05),
             `difference ${difference('home', 'aiming').toFixed(3)}`);

    // A first touch brings the touch controls; a drag on the stick then walks the player, and
    // the camera behind the player with it.
    await touch('touchStart', 900, 250);
    await touch('touchEnd');
    await sleep(1500);
    await shoot('touch_shown');
    await sleep(1000);
    await shoot('touch_still');
    const still = difference('touch_shown', 'touch_still');
    const [sx, sy] = [115, 605];  // the middle of the stick, at the bottom left
    await touch('touchStart', sx, sy);
    for (let i = 1; i <= 6; i++) {
      await touch('touchMove', sx, sy - 8 * i);
      await sleep(100);
    }
    await sleep(300);
    await shoot('touch_walked');
    await touch('touchEnd');
    const walked = difference('touch_still', 'touch_walked');
    check('touch: a drag on the stick moves the player', walked > 0.02 && walked > 3 * still,
          `difference ${walked.toFixed(3)} against ${still.toFixed(3)} standing`);

    await page.keyboard.press('t', {delay: 50});
    // The stats line shows while the round runs (unless the ball comes straight back).
    check('thrown: T throws the first ball',
          await shoot_until('thrown', 30, (n) => bright(n, STATS_LINE) > 0.05 || said(/^Player hit!/)),
          `bright share ${bright('thrown', STATS_LINE).toFixed(3)}`);

    for (const end = Date.now() + 240000; Date.now() < end && !said(/^Player hit!/);) await sleep(1000);
    require_('lost: a ball hits the player and the round ends', said(/^Player hit!/));
    await sleep(3000);  // the save and its copy to the browser's storage
    await shoot('lost');

    // Every save reaches the browser's storage at once, while the tab plays on (IDBFS keeps
    // each file under its path in the database named after the folder it is mounted on).
    const stored = await stored_records(page);
    check('saved: the round is in the browser\'s storage before the tab is left',
          typeof stored === 'string' && /round/i.test(stored));

    await page.reload();
    require_('reload: the home screen comes back', await shoot_until('home_again', 60, shows_home));
    const record = difference('home', 'home_again', RECORD_LINE);
    check('reload: the home screen shows the record of the round', record > 0.02,
          `record line difference ${record.toFixed(3)}`);
    const saved = await fs_call((p) => Module.FS.analyzePath(p).exists &&
                                       new TextDecoder().decode(Module.FS.readFile(p)), STATS_FILE);
    check('reload: the records file came back from the browser\'s storage',
          typeof saved === 'string' && /round/i.test(saved));

    // A damaged file in the storage: the next start keeps it aside, as on the desktop.
    await fs_call((p) => {
      Module.FS.writeFile(p, 'rounds = [[[ not ours\n');
      Module.persistSaves();
    }, STATS_FILE);
    await sleep(2000);
    log.length = 0;
    await page.reload();
    require_('damaged: the home screen comes back', await shoot_until('home_damaged', 60, shows_home));
    await sleep(2000);
    const names = await fs_call((dir) => Module.FS.readdir(dir), SAVES);
    const aside = names.filter((n) => n.startsWith('player_stats.cfg.bad-'));
    check('damaged: the damaged file is kept aside under a new name', aside.length === 1,
          names.join(' '));
    check('damaged: and that is said in one line', said(/cannot read .*player_stats\.cfg.*moved it to/));
    await page.reload();
    await shoot_until('home_after', 60, shows_home);
    const kept = await fs_call((dir) => Module.FS.readdir(dir), SAVES);
    check('damaged: what was kept aside is still there after another reload',
          aside.length === 1 && kept.includes(aside[0]), kept.join(' '));

    // Two tabs at once: the one opened first saves last, and its save merges the other's
    // round, as two copies of the desktop game do. Crowded rounds end soon.
    const other = await browser.newPage();
    other.on('console', (m) => note('second tab: ' + m.text()));
    await other.goto(url + '?seed=3&balls=20');
    await page.bringToFront();
    await page.goto(url + '?seed=4&balls=20');
    await shoot_until('first_tab', 60, shows_home);
    async function play_round(tab, name) {
      await tab.bringToFront();
      // A tab left in the background may still be loading, or waking up: its home screen
      // first, then the keys.
      if (!check(`two tabs: the ${name} tab shows the home screen`,
                 await shoot_until(`${name}_tab`, 90, shows_home, tab)))
        return false;
      const hits = log.filter((l) => /Player hit!/.test(l)).length;
      await tab.keyboard.press('Enter', {delay: 50});
      await sleep(3000);
      await tab.keyboard.press('t', {delay: 50});
      for (const end = Date.now() + 120000; Date.now() < end; await sleep(500))
        if (log.filter((l) => /Player hit!/.test(l)).length > hits) break;
      await sleep(2000);
      return check(`two tabs: the ${name} tab's round is lost`,
                   log.filter((l) => /Player hit!/.test(l)).length > hits);
    }
    if (await play_round(page, 'first') && await play_round(other, 'second')) {
      const text = await other.evaluate((p) => new TextDecoder().decode(Module.FS.readFile(p)),
                                        STATS_FILE);
      const rounds = /\[stats\][^[]*rounds_played = (\d+)/.exec(text);
      check('two tabs: the later save holds both rounds', rounds && rounds[1] === '2',
            rounds ? `${rounds[1]} rounds` : 'no count');
    }
    await colliding_saves(browser, url, shoot_until, shows_home, note);
  } catch (e) {
    check(e.message, false);
  } finally {
    await browser.close();
  }
  await input_steps.run(url, {W, H, file, fx, bright, difference, check, note,
                              shows_home: (name) => bright(name, TITLE) > 0.15, log,
                              STATS_LINE, ENDLESS_SIDE, STICK_KNOB});
  check('webgl: no page shows a WebGL warning or GL error', gl_warnings.length === 0,
        `${gl_warnings.length} such lines, the first: ${gl_warnings[0]}`);
  if (failures) {
    console.log('--- the page said:\n' +
                log.filter((l) => !/ScriptProcessor/.test(l)).slice(-30).join('\n'));
  }
  console.log(failures ? `${failures} checks failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})();
