// The Node peers of the network tests, on 127.0.0.1: a WebSocket server (npm ws) and a Socket.IO
// server (npm socket.io), each plain and over TLS. Prints one JSON line with their ports, then
// serves until its standard input closes (or ten minutes have passed).
//
// WebSocket: every message comes back as it came (text as text, binary as binary), except the
// commands "cmd:invalid-utf8" (a text frame that is not UTF-8), "cmd:empty-text",
// "cmd:empty-binary", "cmd:nul-text" (a text frame starting with a zero byte), "cmd:protocol" (the
// chosen subprotocol) and "cmd:close" (a normal close). The server picks the first subprotocol offered.
//
// Socket.IO, namespaces "/" and "/chat" ("/private" refuses every client):
//   echo(...args)  -> echo(...args)           message(...args) (a client's send) -> the server's send(...args)
//   greet          -> greeting("hello")       many   -> many(1, "two", {three: 3})
//   object         -> object({a: 1})          none   -> none()
//   binary         -> binary(<bytes>)         askack -> needack("x", <ack>)
//   bye            -> the server disconnects the client
const fs = require("fs");
const http = require("http");
const https = require("https");
const { WebSocketServer } = require("ws");
const { Server } = require("socket.io");

const [certFile, keyFile] = process.argv.slice(2);
const tls = { cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) };

function webSocketPeer(server) {
    const wss = new WebSocketServer({
        server,
        handleProtocols: (protocols) => (protocols.size ? protocols.values().next().value : false),
    });
    wss.on("connection", (ws) => {
        ws.on("message", (data, isBinary) => {
            const text = isBinary ? null : data.toString("utf8");
            if (text === "cmd:invalid-utf8") ws.send(Buffer.from([0x41, 0xc3, 0x28, 0x42]), { binary: false });
            else if (text === "cmd:empty-text") ws.send("", { binary: false });
            else if (text === "cmd:empty-binary") ws.send(Buffer.alloc(0), { binary: true });
            else if (text === "cmd:nul-text") ws.send(Buffer.from([0x00, 0x41, 0x42]), { binary: false });
            else if (text === "cmd:protocol") ws.send(ws.protocol || "", { binary: false });
            else if (text === "cmd:close") ws.close(1000, "asked");
            else ws.send(data, { binary: isBinary });
        });
    });
}

function socketIOPeer(server) {
    const io = new Server(server, { pingInterval: 400, pingTimeout: 5000, transports: ["websocket", "polling"] });
    const serve = (socket) => {
        socket.on("echo", (...args) => socket.emit("echo", ...args));
        socket.on("message", (...args) => socket.send(...args));
        socket.on("greet", () => socket.emit("greeting", "hello"));
        socket.on("many", () => socket.emit("many", 1, "two", { three: 3 }));
        socket.on("object", () => socket.emit("object", { a: 1 }));
        socket.on("none", () => socket.emit("none"));
        socket.on("binary", () => socket.emit("binary", Buffer.from([1, 2, 3])));
        socket.on("askack", () => socket.emit("needack", "x", () => {}));
        socket.on("bye", () => socket.disconnect(true));
    };
    io.on("connection", serve);
    io.of("/chat").on("connection", serve);
    io.of("/private").use((socket, next) => next(new Error("not allowed")));
    return io;
}

function listen(server) {
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));
}

async function main() {
    const ws = http.createServer();
    const wss = https.createServer(tls);
    const sio = http.createServer();
    const sios = https.createServer(tls);
    webSocketPeer(ws);
    webSocketPeer(wss);
    socketIOPeer(sio);
    socketIOPeer(sios);
    const ports = { ws: await listen(ws), wss: await listen(wss), sio: await listen(sio), sios: await listen(sios) };
    process.stdout.write(JSON.stringify(ports) + "\n");
    const stop = () => process.exit(0);
    process.stdin.on("end", stop);
    process.stdin.on("close", stop);
    process.stdin.resume();
    setTimeout(stop, 10 * 60 * 1000).unref();
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
