// The page around the game: the picture's canvas and its scale, the menu bar built from the
// game's menu resource, the message boxes as dialogs, the keyboard, mouse and touches handed to
// the program as events, the backlog, the full screen, screenshots, the sound's start, and the
// player's own copy of the game kept in the browser's storage.
//
// The program (mirune-game.js, as emscripten makes it) calls MirunePage; MirunePage hands it
// events through a queue that the program takes in its passes.
"use strict";

const PICTURE_W = 640;
const PICTURE_H = 480;
const EVENT = {move: 1, button: 2, key: 3, command: 4, visibility: 5, fullDisplay: 6, paint: 7};
const MODIFIER = {shift: 1, ctrl: 2, alt: 4, meta: 8};
// The boxes as the program numbers them (its Buttons, Answer and Icon).
const BUTTONS = {ok: 0, okCancel: 1, yesNo: 2};
const ANSWER = {ok: 0, cancel: 1, yes: 2, no: 3};
const ICON_MARK = ["", "✖", "⚠", "ℹ", "?"];  // none, error, warning, information, question
// A finger that moves further than this (in CSS pixels) takes the pointer along and clicks
// nothing; one held still this long is the right button.
const TOUCH_SLOP = 10;
const LONG_PRESS_MS = 600;
const BACKLOG_LINES = 2000;
// What the page keeps in the browser's local storage (the game's own data lies in IndexedDB).
const CHOICE_KEY = "mirune.game";     // "own" plays the player's copy, else the demo
const SMOOTH_KEY = "mirune.smooth";   // "1": the picture scaled smoothly to fill the page
const OWN_COPY_DIR = "/storage/game";
const REQUIRED_FILES = ["scene00.bdt", "indexw.dat"];

const $ = (id) => document.getElementById(id);

const MirunePage = {
    events: [],
    wake: null,
    pointer: {x: 0, y: 0},
    ctrlHeld: false,
    menuEntries: [],   // {menu, title, label, command}; command 0 is a separator
    menu: {checked: 0, greyed: 0, returnLabel: "Return Title", attached: false},
    openMenu: -1,      // the menu dropped down, -1 for none
    menuCursor: -1,    // index of the item the keys point at in the open menu
    boxOpen: false,
    backlogOpen: false,
    fullDisplay: false,
    soundStarted: false,
    backlog: [],
    ctx: null,

    // --- The program's side ---------------------------------------------------------------
    nextEvent() { return this.events.shift(); },

    waitForEvent(ms) {
        if (this.events.length) return Promise.resolve();
        return new Promise((resolve) => {
            let timer = 0;
            this.wake = () => { clearTimeout(timer); this.wake = null; resolve(); };
            if (ms >= 0) timer = setTimeout(this.wake, ms);
        });
    },

    // A message channel hands the event loop back at once, without the delay that nested
    // timeouts get.
    yieldToPage() {
        return new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => resolve();
            channel.port2.postMessage(0);
        });
    },

    post(fields, extra) {
        this.events.push(Object.assign({fields}, extra || {}));
        if (this.wake) this.wake();
    },

    busy() { return this.boxOpen || this.openMenu >= 0 || this.backlogOpen; },

    putPicture(rgba, x, y, w, h) {
        this.ctx.putImageData(new ImageData(rgba, PICTURE_W, PICTURE_H), 0, 0, x, y, w, h);
    },

    // The program's icon becomes the tab's, its cursor the picture's.
    putIcon(argb, hotX, hotY) {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 32;
        const context = canvas.getContext("2d");
        const image = context.createImageData(32, 32);
        argb.forEach((value, i) => {
            image.data[i * 4] = (value >>> 16) & 255;
            image.data[i * 4 + 1] = (value >>> 8) & 255;
            image.data[i * 4 + 2] = value & 255;
            image.data[i * 4 + 3] = value >>> 24;
        });
        context.putImageData(image, 0, 0);
        const url = canvas.toDataURL("image/png");
        if (hotX < 0) document.querySelector("link[rel=icon]").href = url;
        else $("screen").style.cursor = `url(${url}) ${hotX} ${hotY}, default`;
    },

    screenWidth() { return Math.max(window.screen.width || 0, 1024); },
    screenHeight() { return Math.max(window.screen.height || 0, 768); },

    playsOwnCopy() {
        if (localStorage.getItem(CHOICE_KEY) !== "own") return false;
        return REQUIRED_FILES.every((name) => FS.analyzePath(OWN_COPY_DIR + "/" + name).exists);
    },

    gameEnded(status) {
        $("ended").hidden = false;
        $("ended-status").textContent = status === 0 ? "" : " (it could not be played)";
    },

    transcript(line) {
        this.backlog.push(line);
        if (this.backlog.length > BACKLOG_LINES) this.backlog.shift();
    },

    showAutoModeMark(on) { $("auto-mark").hidden = !on; },

    skipKeyHeld() { return this.ctrlHeld && !this.busy(); },

    // --- Message boxes ----------------------------------------------------------------------
    messageBox(text, caption, buttons, icon) {
        const dialog = $("box");
        $("box-caption").textContent = caption;
        $("box-text").textContent = text;
        $("box-icon").textContent = ICON_MARK[icon] || "";
        $("box-icon").dataset.icon = String(icon);
        const choices = buttons === BUTTONS.okCancel ? [["OK", ANSWER.ok], ["キャンセル", ANSWER.cancel]]
                      : buttons === BUTTONS.yesNo ? [["はい", ANSWER.yes], ["いいえ", ANSWER.no]]
                      : [["OK", ANSWER.ok]];
        const wayOut = choices[choices.length - 1][1];
        const row = $("box-buttons");
        row.replaceChildren();
        this.closeMenu();
        this.closeBacklog();
        this.boxOpen = true;
        return new Promise((resolve) => {
            const answer = (value) => {
                dialog.removeEventListener("cancel", onCancel);
                dialog.close();
                this.boxOpen = false;
                resolve(value);
            };
            const onCancel = (event) => { event.preventDefault(); answer(wayOut); };
            dialog.addEventListener("cancel", onCancel);
            for (const [label, value] of choices) {
                const button = document.createElement("button");
                button.textContent = label;
                button.dataset.answer = String(value);
                button.addEventListener("click", () => answer(value));
                row.append(button);
            }
            dialog.showModal();
            row.firstChild.focus();
        });
    },

    // --- The menu bar -----------------------------------------------------------------------
    defineMenuEntry(menu, title, label, command) {
        this.menuEntries.push({menu, title, label, command});
    },

    menuChanged(checked, greyed, returnLabel, attached) {
        const m = this.menu;
        // The bar is built again only when it changed, so that a click on it lands.
        if (m.checked === checked && m.greyed === greyed && m.returnLabel === returnLabel &&
            m.attached === attached) return;
        this.menu = {checked, greyed, returnLabel, attached};
        if (!attached || (greyed & (1 << this.openMenu))) this.closeMenu();
        this.drawMenuBar();
    },

    menuInUse() { return this.openMenu >= 0; },

    enterMenuMode() { this.openFirstMenu(); },

    titles() {
        const titles = [];
        for (const entry of this.menuEntries) titles[entry.menu] = entry.title;
        return titles;
    },

    items(menu) {
        return this.menuEntries.filter((entry) => entry.menu === menu && entry.command !== 0);
    },

    drawMenuBar() {
        const bar = $("menubar");
        bar.hidden = !this.menu.attached;
        document.body.classList.toggle("bar-shown", this.menu.attached);
        bar.replaceChildren();
        const first = Math.min(...this.menuEntries.filter((e) => e.command).map((e) => e.command));
        this.titles().forEach((title, menu) => {
            const holder = document.createElement("div");
            holder.className = "menu";
            const button = document.createElement("button");
            button.className = "menu-title";
            button.textContent = title;
            button.disabled = (this.menu.greyed & (1 << menu)) !== 0;
            button.setAttribute("aria-haspopup", "true");
            button.setAttribute("aria-expanded", String(menu === this.openMenu));
            button.addEventListener("pointerdown", (event) => {
                event.preventDefault();
                if (this.openMenu === menu) this.closeMenu(); else this.dropDown(menu, -1);
            });
            button.addEventListener("pointerenter", () => {
                if (this.openMenu >= 0 && this.openMenu !== menu && !button.disabled)
                    this.dropDown(menu, -1);
            });
            holder.append(button);
            if (menu === this.openMenu) {
                const list = document.createElement("div");
                list.className = "menu-items";
                list.setAttribute("role", "menu");
                let index = 0;
                for (const entry of this.menuEntries) {
                    if (entry.menu !== menu) continue;
                    if (entry.command === 0) {
                        list.append(document.createElement("hr"));
                        continue;
                    }
                    const item = document.createElement("div");
                    item.className = "menu-item";
                    item.setAttribute("role", "menuitemcheckbox");
                    const on = (this.menu.checked & (1 << (entry.command - first))) !== 0;
                    item.setAttribute("aria-checked", String(on));
                    item.dataset.command = String(entry.command);
                    const mark = document.createElement("span");
                    mark.className = "check";
                    mark.textContent = on ? "✓" : "";
                    const label = document.createElement("span");
                    label.textContent = entry.command === this.returnCommand()
                        ? this.menu.returnLabel : entry.label;
                    item.append(mark, label);
                    const at = index++;
                    if (at === this.menuCursor) item.classList.add("highlighted");
                    item.addEventListener("pointerenter", () => {
                        this.menuCursor = at;
                        this.highlightItem();
                    });
                    item.addEventListener("click", () => this.choose(entry.command));
                    list.append(item);
                }
                holder.append(list);
            }
            bar.append(holder);
        });
    },

    // The item whose label changes: the last command of the resource.
    returnCommand() {
        return Math.max(...this.menuEntries.map((e) => e.command));
    },

    highlightItem() {
        document.querySelectorAll("#menubar .menu-item").forEach((item, i) =>
            item.classList.toggle("highlighted", i === this.menuCursor));
    },

    dropDown(menu, cursor) {
        if (!this.menu.attached || (this.menu.greyed & (1 << menu))) return;
        this.openMenu = menu;
        this.menuCursor = cursor;
        this.drawMenuBar();
    },

    openFirstMenu() {
        for (let menu = 0; menu < this.titles().length; ++menu)
            if (!(this.menu.greyed & (1 << menu))) return this.dropDown(menu, 0);
    },

    closeMenu() {
        if (this.openMenu < 0) return;
        this.openMenu = -1;
        this.menuCursor = -1;
        this.drawMenuBar();
    },

    choose(command) {
        this.closeMenu();
        this.post([EVENT.command, command]);
    },

    // The keys of a dropped-down menu: Up and Down through its items, Left and Right to the
    // next menu, Enter or Space chooses, Esc, Alt or F10 closes.
    menuKey(event) {
        const items = this.items(this.openMenu);
        const menus = this.titles().length;
        switch (event.key) {
            case "ArrowDown":
                this.menuCursor = (this.menuCursor + 1) % items.length;
                return this.highlightItem();
            case "ArrowUp":
                this.menuCursor = this.menuCursor < 0 ? items.length - 1
                    : (this.menuCursor + items.length - 1) % items.length;
                return this.highlightItem();
            case "ArrowLeft":
            case "ArrowRight": {
                const step = event.key === "ArrowRight" ? 1 : -1;
                for (let m = (this.openMenu + step + menus) % menus; m !== this.openMenu;
                     m = (m + step + menus) % menus)
                    if (!(this.menu.greyed & (1 << m))) return this.dropDown(m, 0);
                return;
            }
            case "Enter":
            case " ":
                if (this.menuCursor >= 0) this.choose(items[this.menuCursor].command);
                return;
            case "Escape":
            case "Alt":
            case "F10":
                return this.closeMenu();
            default: {
                const menu = this.menuOfLetter(event.key);
                if (menu >= 0) this.dropDown(menu, 0);
            }
        }
    },

    menuOfLetter(key) {
        if (!this.menu.attached || key.length !== 1) return -1;
        return this.titles().findIndex((title, menu) =>
            title[0].toLowerCase() === key.toLowerCase() && !(this.menu.greyed & (1 << menu)));
    },

    // --- The picture on the page ------------------------------------------------------------
    smooth() { return localStorage.getItem(SMOOTH_KEY) === "1"; },

    // The largest whole scale that fits (smaller than the picture: what fits), or, smoothly,
    // as large as fits.
    layout() {
        const canvas = $("screen");
        const stage = $("stage");
        const bar = this.menu.attached && !this.fullDisplay ? $("menubar").offsetHeight : 0;
        const room = this.fullDisplay
            ? {w: window.innerWidth, h: window.innerHeight}
            : {w: stage.clientWidth, h: window.innerHeight - $("footer").offsetHeight - bar - 8};
        const fit = Math.min(room.w / PICTURE_W, room.h / PICTURE_H);
        const scale = this.smooth() || fit < 1 ? Math.max(fit, 0.25) : Math.floor(fit);
        canvas.style.width = Math.round(PICTURE_W * scale) + "px";
        canvas.style.height = Math.round(PICTURE_H * scale) + "px";
        canvas.classList.toggle("smooth", this.smooth() || scale < 1);
    },

    // The picture pixel under a point of the page; the bands around the picture count as its
    // edge.
    pictureAt(event) {
        const r = $("screen").getBoundingClientRect();
        const x = Math.floor((event.clientX - r.left) * PICTURE_W / r.width);
        const y = Math.floor((event.clientY - r.top) * PICTURE_H / r.height);
        return {x: Math.min(Math.max(x, 0), PICTURE_W - 1), y: Math.min(Math.max(y, 0), PICTURE_H - 1)};
    },

    setFullDisplay(on) {
        this.fullDisplay = on;
        document.body.classList.toggle("full-display", on);
        const stage = $("stage");
        if (on && document.fullscreenElement !== stage) {
            const asked = stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject();
            // Without the browser's leave (no click or key just before), the window stays.
            asked.catch(() => this.leftFullScreen());
        } else if (!on && document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        }
        this.layout();
    },

    leftFullScreen() {
        if (!this.fullDisplay) return;
        this.fullDisplay = false;
        document.body.classList.remove("full-display");
        this.layout();
        this.post([EVENT.fullDisplay]);
    },

    screenshot() {
        const now = new Date();
        const two = (n) => String(n).padStart(2, "0");
        const name = `mirune-${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
                     `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.png`;
        $("screen").toBlob((blob) => {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(blob);
            link.download = name;
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }, "image/png");
    },

    // --- The backlog ------------------------------------------------------------------------
    openBacklog() {
        if (this.boxOpen || this.backlogOpen) return;
        this.closeMenu();
        const list = $("backlog-lines");
        list.replaceChildren(...this.backlog.map((line) =>
            Object.assign(document.createElement("li"), {textContent: line})));
        $("backlog").hidden = false;
        this.backlogOpen = true;
        list.scrollTop = list.scrollHeight;
    },

    closeBacklog() {
        $("backlog").hidden = true;
        this.backlogOpen = false;
    },

    // --- Sound ------------------------------------------------------------------------------
    // Browsers let a page sound only after the reader's first click or key.
    startSound() {
        if (this.soundStarted) return;
        this.soundStarted = true;
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (context && context.state === "suspended") context.resume();
        $("sound-note").hidden = true;
    },
};

// --- The player's own copy of the game -------------------------------------------------------

// The files of a chosen folder, each as {path relative to the game's folder, file}; the game's
// folder is the one that holds the scenario, at the top or one folder down.
function gameFiles(files) {
    const entries = files.map(({path, file}) => ({parts: path.split("/").filter(Boolean), file}));
    const holds = (prefix) => REQUIRED_FILES.every((name) => entries.some(
        (e) => e.parts.length === prefix + 1 && e.parts[prefix].toLowerCase() === name));
    const prefix = [0, 1, 2].find(holds);
    if (prefix === undefined) return null;
    return entries.filter((e) => e.parts.length > prefix)
                  .map((e) => ({path: e.parts.slice(prefix).join("/"), file: e.file}));
}

function removeTree(path) {
    if (!FS.analyzePath(path).exists) return;
    for (const name of FS.readdir(path)) {
        if (name === "." || name === "..") continue;
        const child = path + "/" + name;
        if (FS.isDir(FS.stat(child).mode)) removeTree(child); else FS.unlink(child);
    }
    FS.rmdir(path);
}

async function keepOwnCopy(files) {
    const game = gameFiles(files);
    const status = $("copy-status");
    if (!game) {
        status.textContent = "That folder holds no game: it needs scene00.bdt and indexw.dat.";
        return;
    }
    status.textContent = `Copying ${game.length} files…`;
    try {
        removeTree(OWN_COPY_DIR);
        FS.mkdirTree(OWN_COPY_DIR);
        for (const {path, file} of game) {
            const dir = path.includes("/") ? OWN_COPY_DIR + "/" + path.replace(/\/[^/]*$/, "") : "";
            if (dir) FS.mkdirTree(dir);
            FS.writeFile(OWN_COPY_DIR + "/" + path, new Uint8Array(await file.arrayBuffer()));
        }
        if (!(await Module.MiruneStorage.flush())) throw new Error("the browser's storage refused it");
    } catch (error) {
        status.textContent = `The game could not be kept: ${error.message || error}`;
        return;
    }
    localStorage.setItem(CHOICE_KEY, "own");
    location.reload();
}

// Every file below a dropped folder, through the entries of the drop.
async function droppedFiles(items) {
    const files = [];
    const walk = async (entry, path) => {
        if (entry.isFile) {
            files.push({path: path + entry.name, file: await new Promise((ok, fail) => entry.file(ok, fail))});
        } else if (entry.isDirectory) {
            const reader = entry.createReader();
            for (;;) {
                const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
                if (!batch.length) break;
                for (const child of batch) await walk(child, path + entry.name + "/");
            }
        }
    };
    for (const entry of [...items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()))
        if (entry) await walk(entry, "");
    return files;
}

// --- The page's events ------------------------------------------------------------------------

function modifiers(event) {
    return (event.shiftKey ? MODIFIER.shift : 0) | (event.ctrlKey ? MODIFIER.ctrl : 0) |
           (event.altKey ? MODIFIER.alt : 0) | (event.metaKey ? MODIFIER.meta : 0);
}

// Keys the page takes from the browser, which would scroll, move the focus, reload or go back.
const KEPT_FROM_BROWSER = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", " ",
    "Enter", "Backspace", "Delete", "End", "Home", "PageUp", "PageDown", "F5", "F10", "F11", "F12",
    "Escape", "PrintScreen"]);

function onKey(event) {
    const page = MirunePage;
    const down = event.type === "keydown";
    page.ctrlHeld = event.ctrlKey && !(event.key === "Control" && !down);
    if (down) page.startSound();
    if (event.key === "F11" || event.key === "PrintScreen") {
        // F11 takes it on its press; Print Screen, which often comes only as its release, there.
        const taken = event.key === "F11" ? down && !event.repeat : !down;
        if (taken) page.screenshot();
        event.preventDefault();
        return;
    }
    if (page.boxOpen) {
        // The dialog takes its own keys, a fresh press only: Enter held since before it came
        // answers nothing. A release still reaches the game.
        if (event.repeat) event.preventDefault();
        if (!down) page.post([EVENT.key, 0, 0, modifiers(event), 0, 1], {key: event.key, code: event.code});
        return;
    }
    if (KEPT_FROM_BROWSER.has(event.key) || (event.altKey && event.key !== "Alt")) event.preventDefault();
    if (down && page.backlogOpen) {
        if (event.key === "Escape" || event.key === "PageDown") page.closeBacklog();
        return;
    }
    if (down && page.openMenu >= 0) {
        page.menuKey(event);
        return;
    }
    if (down && event.key === "F10") return page.openFirstMenu();
    if (down && event.altKey && page.menuOfLetter(event.key) >= 0) {
        return page.dropDown(page.menuOfLetter(event.key), 0);
    }
    if (down && event.key === "PageUp" && !event.repeat) return page.openBacklog();
    page.post([EVENT.key, down ? 1 : 0, event.repeat ? 1 : 0, modifiers(event), 0,
               page.busy() ? 1 : 0], {key: event.key, code: event.code});
}

// The mouse, and touches as a mouse: a tap is a move and a click there, a finger held still
// the right button, one that moves takes the pointer along without clicking.
function watchPointer(canvas) {
    const page = MirunePage;
    let touch = null;
    const move = (at) => {
        page.pointer = at;
        page.post([EVENT.move, at.x, at.y, 0, 0, page.busy() ? 1 : 0]);
    };
    const button = (which, down, at) =>
        page.post([EVENT.button, which, down ? 1 : 0, at.x, at.y, page.busy() ? 1 : 0]);
    const click = (which, at) => { button(which, true, at); button(which, false, at); };

    canvas.addEventListener("pointerdown", (event) => {
        page.startSound();
        if (page.openMenu >= 0) { page.closeMenu(); return; }
        const at = page.pictureAt(event);
        if (event.pointerType === "touch") {
            if (touch) return;  // one finger at a time
            move(at);
            touch = {id: event.pointerId, x: event.clientX, y: event.clientY, moved: false, pressed: false};
            touch.timer = setTimeout(() => {
                if (!touch || touch.moved) return;
                touch.pressed = true;
                click(1, page.pointer);
            }, LONG_PRESS_MS);
            return;
        }
        if (event.button !== 0 && event.button !== 2) return;
        canvas.setPointerCapture(event.pointerId);
        move(at);
        button(event.button === 0 ? 0 : 1, true, at);
    });
    canvas.addEventListener("pointermove", (event) => {
        if (event.pointerType === "touch") {
            if (!touch || touch.id !== event.pointerId) return;
            if (Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > TOUCH_SLOP) touch.moved = true;
            if (touch.moved) move(page.pictureAt(event));
            return;
        }
        move(page.pictureAt(event));
    });
    const lift = (event) => {
        if (event.pointerType === "touch") {
            if (!touch || touch.id !== event.pointerId) return;
            clearTimeout(touch.timer);
            if (!touch.moved && !touch.pressed && event.type === "pointerup") click(0, page.pointer);
            touch = null;
            return;
        }
        if (event.button !== 0 && event.button !== 2) return;
        button(event.button === 0 ? 0 : 1, false, page.pictureAt(event));
    };
    canvas.addEventListener("pointerup", lift);
    canvas.addEventListener("pointercancel", lift);
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    canvas.addEventListener("wheel", (event) => {
        event.preventDefault();
        if (event.deltaY < 0) page.openBacklog();
    }, {passive: false});
}

function watchPage() {
    const page = MirunePage;
    document.addEventListener("keydown", onKey);
    document.addEventListener("keyup", onKey);
    watchPointer($("screen"));
    document.addEventListener("pointerdown", (event) => {
        page.startSound();
        // The path as the event set out: a title's press builds the bar again under it.
        const onBar = event.composedPath().some((node) => node.id === "menubar");
        if (page.openMenu >= 0 && !onBar) page.closeMenu();
    });
    document.addEventListener("visibilitychange", () => {
        const visible = document.visibilityState === "visible";
        if (!visible) page.ctrlHeld = false;
        page.post([EVENT.visibility, visible ? 1 : 0]);
        if (visible) page.post([EVENT.paint]);
    });
    window.addEventListener("blur", () => { page.ctrlHeld = false; });
    window.addEventListener("resize", () => page.layout());
    document.addEventListener("fullscreenchange", () => {
        if (!document.fullscreenElement) page.leftFullScreen();
        page.layout();
    });

    const backlog = $("backlog");
    backlog.addEventListener("contextmenu", (event) => { event.preventDefault(); page.closeBacklog(); });
    backlog.addEventListener("click", (event) => { if (event.target === backlog) page.closeBacklog(); });
    backlog.addEventListener("wheel", (event) => {
        const list = $("backlog-lines");
        if (event.deltaY > 0 && list.scrollTop + list.clientHeight >= list.scrollHeight - 1) {
            event.preventDefault();
            page.closeBacklog();
        }
    }, {passive: false});

    const smooth = $("smooth");
    smooth.checked = page.smooth();
    smooth.addEventListener("change", () => {
        localStorage.setItem(SMOOTH_KEY, smooth.checked ? "1" : "0");
        page.layout();
    });
    $("folder").addEventListener("change", (event) =>
        keepOwnCopy([...event.target.files].map((file) => ({path: file.webkitRelativePath || file.name, file}))));
    $("play-demo").addEventListener("click", () => {
        localStorage.setItem(CHOICE_KEY, "demo");
        location.reload();
    });
    $("play-again").addEventListener("click", () => location.reload());
    document.addEventListener("dragover", (event) => event.preventDefault());
    document.addEventListener("drop", async (event) => {
        event.preventDefault();
        keepOwnCopy(await droppedFiles(event.dataTransfer.items));
    });
    $("playing").textContent = localStorage.getItem(CHOICE_KEY) === "own" ? "your own copy" : "the demo";
}

// --- The program ------------------------------------------------------------------------------

var Module = {
    canvas: null,
    preRun: [() => {
        // The browser's storage: the player's own copy and the saves, taken in before the
        // program starts.
        addRunDependency("storage");
        Module.MiruneStorage.open().then((ok) => {
            if (!ok) $("storage-note").hidden = false;
            removeRunDependency("storage");
        });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { $("loading").textContent = text || ""; },
    onRuntimeInitialized: () => { $("loading").hidden = true; },
    onAbort: (what) => {
        $("loading").hidden = false;
        $("loading").textContent = `The game stopped: ${what}`;
    },
};

window.addEventListener("DOMContentLoaded", () => {
    MirunePage.ctx = $("screen").getContext("2d");
    MirunePage.ctx.fillStyle = "#000";
    MirunePage.ctx.fillRect(0, 0, PICTURE_W, PICTURE_H);
    watchPage();
    MirunePage.layout();
    const script = document.createElement("script");
    script.src = "mirune-game.js";
    document.body.append(script);
});
