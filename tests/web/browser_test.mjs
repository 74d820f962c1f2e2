// The game in a real browser: Chromium, headless, driven by Playwright against the page served
// from localhost. The canvas must show exactly what the headless backend shows at the same
// moments of the same game (its screenshots are the references), the menu bar, the dialogs and
// the storage must work as the desktop's do.
//   node browser_test.mjs URL REFERENCE_DIR GAME_DIR WORK_DIR MODULES_DIR
// GAME_DIR is a copy of the game that the page takes as the player's own; MODULES_DIR is the
// folder where npm installed playwright-core.
// Prints what it measured (the time to the title, the CPU at the click wait) and fails at the
// first check that does not hold, leaving the canvas as WORK_DIR/NAME-browser.png.
import {readFileSync, readdirSync, writeFileSync, rmSync, mkdirSync} from "node:fs";
import {execFileSync} from "node:child_process";
import {createRequire} from "node:module";
import {join, resolve} from "node:path";

const [url, referenceDir, ownCopy, workDir, modulesDir] = process.argv.slice(2);
const {chromium} = createRequire(resolve(modulesDir, "package.json"))("playwright-core");
const PICTURE_W = 640, PICTURE_H = 480;
// The headless backend's clock of the day: the save stamps come out alike.
const CLOCK_OF_DAY = Date.UTC(1998, 6, 24, 21, 5, 0);
const PICTURE_TIMEOUT_MS = 30000;
const CPU_SAMPLE_MS = 10000;
// A transition drops the clicks and keys that came while it ran, its last picture shown: the
// next action waits this long after the picture came.
const SETTLE_MS = 500;
// The click wait's icon animates on its own clock: a screen opened over it keeps the phase it
// had then, which the reader's timing decides. Pictures taken there leave it out.
const CLICK_WAIT_ICON = {x: 110, y: 410, w: 32, h: 32};

function fail(message) {
    throw new Error(message);
}

function chromiumOnPath() {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
        .toString().trim();
}

// The CPU time (user and system, in seconds) of every process of this browser's profile.
function browserCpuSeconds(profile) {
    const tick = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
    let ticks = 0;
    for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
        try {
            const command = readFileSync(`/proc/${pid}/cmdline`, "utf8");
            if (!command.includes(profile)) continue;
            const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
            const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
        } catch {
            // The process ended meanwhile.
        }
    }
    return ticks / tick;
}

const profile = join(workDir, "profile");
rmSync(profile, {recursive: true, force: true});
mkdirSync(profile, {recursive: true});

const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"],
    viewport: {width: 1280, height: 800},
    timezoneId: "UTC",
    hasTouch: true,
    acceptDownloads: true,
});
// The page's clock of the day starts where the headless backend's stands, and runs on.
await context.addInitScript(`{
    const RealDate = Date, started = RealDate.now(), base = ${CLOCK_OF_DAY};
    const now = () => base + (RealDate.now() - started);
    globalThis.Date = class extends RealDate {
        constructor(...args) { if (args.length) super(...args); else super(now()); }
        static now() { return now(); }
    };
}`);
const page = context.pages()[0] || await context.newPage();
const problems = [];
page.on("pageerror", (error) => problems.push(String(error)));
page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
});

// --- Helpers ------------------------------------------------------------------------------------

// How many pixels of the canvas differ from the reference picture, outside the rectangle
// `ignored`.
async function differences(name, ignored) {
    const png = readFileSync(join(referenceDir, name)).toString("base64");
    return page.evaluate(async ([data, ignored]) => {
        const image = new Image();
        image.src = "data:image/png;base64," + data;
        await image.decode();
        const reference = new OffscreenCanvas(640, 480).getContext("2d");
        reference.drawImage(image, 0, 0);
        const want = reference.getImageData(0, 0, 640, 480).data;
        const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
        const inside = (x, y) => ignored && x >= ignored.x && x < ignored.x + ignored.w &&
                                 y >= ignored.y && y < ignored.y + ignored.h;
        let count = 0;
        for (let i = 0; i < want.length; i += 4) {
            if (inside((i / 4) % 640, Math.floor(i / 4 / 640))) continue;
            if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++count;
        }
        return count;
    }, [png, ignored || null]);
}

async function saveCanvas(name) {
    const data = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
    writeFileSync(join(workDir, name.replace(/\.png$/, "-browser.png")),
                  Buffer.from(data.split(",")[1], "base64"));
}

// Waits until the canvas shows the reference picture exactly (but for `ignored`).
async function waitForPicture(name, ignored) {
    const until = Date.now() + PICTURE_TIMEOUT_MS;
    let last = -1;
    while (Date.now() < until) {
        last = await differences(name, ignored);
        if (last === 0) return page.waitForTimeout(SETTLE_MS);
        await page.waitForTimeout(50);
    }
    await saveCanvas(name);
    fail(`the canvas never showed ${name}: ${last} pixels differ at the end`);
}

// The page point of a picture pixel.
async function pagePoint(x, y) {
    const r = await page.locator("#screen").boundingBox();
    return {x: r.x + (x + 0.5) * r.width / PICTURE_W, y: r.y + (y + 0.5) * r.height / PICTURE_H};
}

async function click(x, y, holdMs = 30) {
    const at = await pagePoint(x, y);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.waitForTimeout(holdMs);
    await page.mouse.up();
}

async function openingThenTitle() {
    await page.waitForFunction(() => {
        const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
        for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) return true;
        return false;
    }, null, {timeout: 60000, polling: 100});
    const opening = Date.now();
    await page.waitForTimeout(3000);
    await click(320, 200, 100);
    await waitForPicture("title.png");
    return opening;
}

function step(what) {
    console.log(`browser_test: ${what}`);
}

// --- The run ------------------------------------------------------------------------------------

try {
    const loaded = Date.now();
    await page.goto(url);
    if (!(await page.locator("#sound-note").isVisible())) fail("the page does not say when the sound starts");
    const opening = await openingThenTitle();
    step(`the opening after ${opening - loaded} ms, the title after the click`);
    if (await page.locator("#sound-note").isVisible()) fail("the note on the sound stays after the first click");

    // A tap is a move and a click there.
    const newGame = await pagePoint(320, 290);
    await page.touchscreen.tap(newGame.x, newGame.y);
    await waitForPicture("new_game.png");
    step("a tap on New Game shows the subjects");
    await click(246, 80);
    await waitForPicture("message.png");
    step("the first message");

    // The wheel up shows the messages read so far; Esc hides them, and the game goes on.
    const text = await pagePoint(320, 200);
    await page.mouse.move(text.x, text.y);
    await page.mouse.wheel(0, -120);
    await page.locator("#backlog").waitFor();
    const read = await page.locator("#backlog-lines li").allTextContents();
    if (read.length !== 1 || !read[0].includes("春。桜並木の坂をのぼった先に"))
        fail(`the backlog holds ${JSON.stringify(read)}`);
    await page.keyboard.press("Escape");
    await page.locator("#backlog").waitFor({state: "hidden"});
    await waitForPicture("message.png");
    step("the wheel shows the backlog, Esc hides it");

    // The CPU that the page costs while the game waits for a click.
    const before = browserCpuSeconds(profile);
    await page.waitForTimeout(CPU_SAMPLE_MS);
    const cpu = (browserCpuSeconds(profile) - before) / (CPU_SAMPLE_MS / 1000);
    step(`CPU at the click wait: ${(cpu * 100).toFixed(1)} % of a core (all the browser's processes)`);

    // The menu bar: Config drops down with the game's check marks, Speedy Fade takes its mark.
    const config = page.locator("#menubar .menu-title", {hasText: "Config"});
    const item = (label) => page.locator("#menubar .menu-item", {hasText: label});
    await config.click();
    await item("Speedy Fade").waitFor();
    const labels = await page.locator("#menubar .menu-item").allTextContents();
    const expected = ["✓Normal Fade", "Speedy Fade", "✓Normal Display", "Full Display", "✓Music On", "Music Off"];
    if (JSON.stringify(labels) !== JSON.stringify(expected)) fail(`Config holds ${JSON.stringify(labels)}`);
    await item("Speedy Fade").click();
    await page.waitForTimeout(500);
    await config.click();
    await page.waitForFunction(() => [...document.querySelectorAll("#menubar .menu-item")].map(
        (e) => e.getAttribute("aria-checked")).join() === "false,true,true,false,true,false",
        null, {timeout: 5000});
    await page.keyboard.press("Escape");
    if (await item("Speedy Fade").count()) fail("Esc leaves the menu dropped down");
    step("Config's Speedy Fade takes its check mark");

    // A save into slot 1, then the same save on the next visit.
    await click(123, 340);
    await waitForPicture("save_screen.png", CLICK_WAIT_ICON);
    await click(100, 94);
    await waitForPicture("saved.png", CLICK_WAIT_ICON);
    step("saved into slot 1");
    await page.reload();
    await openingThenTitle();
    await click(320, 320);
    await waitForPicture("load_screen.png");
    step("slot 1 shows on the load screen after a reload");

    // A save that the browser's storage refuses gets the game's box.
    // Slot 1 loaded through the game's own confirmation (its ○ at 454 308), then slot 2 saved.
    await click(100, 224);
    await page.waitForTimeout(1000);
    await click(454, 308);
    await page.waitForTimeout(3000);
    await page.evaluate(() => {
        globalThis.realPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
            throw new DOMException("The storage is full", "QuotaExceededError");
        };
    });
    await click(123, 340);
    await page.waitForTimeout(1500);
    await click(100, 114);
    await page.locator("#box").waitFor({timeout: 10000});
    const caption = await page.locator("#box-caption").textContent();
    if (caption !== "保存ファイル保存失敗") fail(`a refused save shows the box "${caption}"`);
    await page.locator("#box button", {hasText: "OK"}).click();
    await page.evaluate(() => { IDBObjectStore.prototype.put = globalThis.realPut; });
    step("a save the storage refuses shows the save failure box");

    // The quit question, as a dialog over the page; OK ends the game.
    await page.waitForTimeout(1000);
    await page.keyboard.press("Escape");
    await page.locator("#box").waitFor();
    const question = await page.locator("#box-text").textContent();
    if (question !== "終了します。よろしいですか。") fail(`Esc asks "${question}"`);
    await page.locator("#box button", {hasText: "OK"}).click();
    await page.locator("#ended").waitFor();
    step("Esc asks the quit question in a dialog, and OK ends the game");

    // The player's own copy of the game, chosen as a folder, is kept and played from then on.
    await page.locator("#folder").setInputFiles(ownCopy);
    await page.waitForEvent("load", {timeout: 120000});
    await openingThenTitle();
    await page.reload();
    if ((await page.locator("#playing").textContent()) !== "your own copy") fail("the own copy is not kept");
    await openingThenTitle();
    step("a folder of the game chosen on the page is kept and played after a reload");

    if (problems.length) fail(`the page reported: ${problems.join(" / ")}`);
    console.log("browser_test: passed");
} catch (error) {
    console.error(`browser_test: ${error.message}`);
    if (problems.length) console.error(`browser_test: the page reported: ${problems.join(" / ")}`);
    process.exitCode = 1;
} finally {
    await context.close();
}
