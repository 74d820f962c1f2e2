// A small static web server for the built page: node web/serve.mjs FOLDER [PORT]
// Serves FOLDER on localhost (PORT 0 or none: a free port) and prints the address as its first
// line of output. The game's files are served uncompressed with the types browsers need (the
// wasm as application/wasm, which lets the browser compile it while it loads).
import {createServer} from "node:http";
import {createReadStream, statSync} from "node:fs";
import {extname, join, normalize, resolve, sep} from "node:path";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
};

const [folderArgument, portArgument] = process.argv.slice(2);
if (!folderArgument) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
}
const root = resolve(folderArgument);

const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
    }
    try {
        if (statSync(file).isDirectory()) file = join(file, "index.html");
        const size = statSync(file).size;
        response.writeHead(200, {
            "Content-Type": types[extname(file)] || "application/octet-stream",
            "Content-Length": size,
            "Cache-Control": "no-cache",
        });
        if (request.method === "HEAD") return response.end();
        createReadStream(file).pipe(response);
    } catch {
        response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
    }
});

server.listen(Number(portArgument || 0), "127.0.0.1", () => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
});
