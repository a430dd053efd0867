// Runs a DOSBox configuration in DOSBox-X: the WebAssembly build of the npm package
// "emulators", under Node.js, with no window and no sound.
//
//   node run_dosboxx.js CONF
//
// CONF is a DOSBox configuration whose [autoexec] mounts host directories, one per line:
// mount c "/tmp/case/c". This build of DOSBox-X has no access to the host's files: it runs
// over an in-memory file system that the package fills from a zip archive. So each mounted
// directory is copied in first, whole, and every directory's entries in the order the host's
// directory read returns them (that order is what gives DOS names their numbers); the mount
// lines are pointed at the copies. The autoexec's last "exit" ends the run; afterwards every
// file that the run created or changed is copied back to its host directory, so logs written
// in DOS are read on the host as after a real DOSBox.
//
// What the copy cannot carry: host names that are not UTF-8 (the in-memory file system holds
// text names; such an entry is left out and named on standard error), symbolic links (copied
// as what they point to; a dangling one is left out), devices, FIFOs and sockets (left out),
// owners and permission bits (every file can be written), and times. DIR's free space and file
// times are the in-memory file system's.
//
// What DOS printed goes to standard output, without colour codes. The exit status is 0 when
// the autoexec ran to its end, 1 when the run failed, 2 on a usage error.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const EndMark = "KESTREL-DOSBOX-X-RUN-ENDED";

function usage(message) {
    process.stderr.write(`run_dosboxx: ${message}\nusage: node run_dosboxx.js CONF\n`);
    process.exit(2);
}

// ---- A zip archive of stored (uncompressed) entries, in the order given -----------------------

function crc32(bytes) {
    return zlib.crc32 ? zlib.crc32(bytes) >>> 0 : crc32Table(bytes);
}

let crcTable = null;
function crc32Table(bytes) {
    if (crcTable === null) {
        crcTable = new Uint32Array(256);
        for (let n = 0; n < 256; ++n) {
            let c = n;
            for (let k = 0; k < 8; ++k) {
                c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
            }
            crcTable[n] = c >>> 0;
        }
    }
    let c = 0xffffffff;
    for (const b of bytes) {
        c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

// entries: {name (a "/"-separated path; a directory's ends in "/"), data (a Buffer)}.
function zipOf(entries) {
    const parts = [];
    const central = [];
    let offset = 0;
    for (const entry of entries) {
        const name = Buffer.from(entry.name, "utf8");
        const data = entry.data;
        const crc = crc32(data);
        const local = Buffer.alloc(30);
        local.writeUInt32LE(0x04034b50, 0);
        local.writeUInt16LE(20, 4);
        local.writeUInt16LE(0x0800, 6); // the name is UTF-8
        local.writeUInt16LE(0, 8); // stored
        local.writeUInt32LE(0, 10); // time and date
        local.writeUInt32LE(crc, 14);
        local.writeUInt32LE(data.length, 18);
        local.writeUInt32LE(data.length, 22);
        local.writeUInt16LE(name.length, 26);
        local.writeUInt16LE(0, 28);
        parts.push(local, name, data);
        const record = Buffer.alloc(46);
        record.writeUInt32LE(0x02014b50, 0);
        record.writeUInt16LE(0x031e, 4); // made on Unix
        record.writeUInt16LE(20, 6);
        record.writeUInt16LE(0x0800, 8);
        record.writeUInt16LE(0, 10);
        record.writeUInt32LE(0, 12);
        record.writeUInt32LE(crc, 16);
        record.writeUInt32LE(data.length, 20);
        record.writeUInt32LE(data.length, 24);
        record.writeUInt16LE(name.length, 28);
        record.writeUInt32LE(0, 30); // extra and comment lengths
        record.writeUInt32LE(0, 34); // disk, internal attributes
        const mode = entry.name.endsWith("/") ? 0o40755 : 0o100644;
        record.writeUInt32LE(((mode << 16) | (entry.name.endsWith("/") ? 0x10 : 0)) >>> 0, 38);
        record.writeUInt32LE(offset, 42);
        central.push(record, name);
        offset += local.length + name.length + data.length;
    }
    const centralSize = central.reduce((size, part) => size + part.length, 0);
    const end = Buffer.alloc(22);
    end.writeUInt32LE(0x06054b50, 0);
    end.writeUInt16LE(entries.length, 8);
    end.writeUInt16LE(entries.length, 10);
    end.writeUInt32LE(centralSize, 12);
    end.writeUInt32LE(offset, 16);
    return Buffer.concat([...parts, ...central, end]);
}

// ---- The host directories ---------------------------------------------------------------------

// The entries of a host directory in directory-read order, as zip entries under prefix.
function copyDirectory(hostDir, prefix, entries) {
    entries.push({ name: prefix + "/", data: Buffer.alloc(0) });
    const dir = fs.opendirSync(hostDir, { encoding: "buffer" });
    try {
        for (let dirent = dir.readSync(); dirent !== null; dirent = dir.readSync()) {
            const raw = dirent.name;
            const name = raw.toString("utf8");
            if (!Buffer.from(name, "utf8").equals(raw)) {
                process.stderr.write(`run_dosboxx: left out (not UTF-8): ${hostDir}/${raw.toString("latin1")}\n`);
                continue;
            }
            const hostPath = path.join(hostDir, name);
            let stat;
            try {
                stat = fs.statSync(hostPath);
            } catch {
                process.stderr.write(`run_dosboxx: left out (dangling): ${hostPath}\n`);
                continue;
            }
            if (stat.isDirectory()) {
                copyDirectory(hostPath, `${prefix}/${name}`, entries);
            } else if (stat.isFile()) {
                entries.push({ name: `${prefix}/${name}`, data: fs.readFileSync(hostPath) });
            } else {
                process.stderr.write(`run_dosboxx: left out (not a file): ${hostPath}\n`);
            }
        }
    } finally {
        dir.closeSync();
    }
}

// The configuration with its mounts pointed at copies: {conf, mounts: [{drive, host, copy}]}.
function mountedCopies(confText) {
    const mounts = [];
    let inAutoexec = false;
    const lines = confText.split(/\r?\n/).map((line) => {
        const trimmed = line.trim();
        if (/^\[.*\]$/.test(trimmed)) {
            inAutoexec = trimmed.toLowerCase() === "[autoexec]";
            return line;
        }
        const mount = inAutoexec && /^mount\s+([a-zA-Z])\s+(?:"([^"]*)"|(\S+))\s*$/i.exec(trimmed);
        if (!mount) {
            return line;
        }
        const drive = mount[1].toLowerCase();
        const copy = `kestrel-drive-${drive}`;
        mounts.push({ drive, host: mount[2] ?? mount[3], copy });
        return `mount ${drive} ./${copy}`;
    });
    // The run ends at the autoexec's last "exit": a mark on the screen instead, so that the
    // files can be read back before the emulator is stopped.
    for (let i = lines.length - 1; i >= 0; --i) {
        if (lines[i].trim().toLowerCase() === "exit") {
            lines[i] = `echo ${EndMark}`;
            break;
        }
    }
    return { conf: lines.join("\n") + "\n", mounts };
}

// ---- Copying back -------------------------------------------------------------------------

async function copyBack(ci, node, emulatedPath, hostPath) {
    if (node.nodes === null) {
        const data = Buffer.from(await ci.fsReadFile(emulatedPath));
        let old = null;
        try {
            old = fs.readFileSync(hostPath);
        } catch {}
        if (old === null || !old.equals(data)) {
            fs.writeFileSync(hostPath, data);
        }
        return;
    }
    fs.mkdirSync(hostPath, { recursive: true });
    for (const child of node.nodes) {
        await copyBack(ci, child, `${emulatedPath}/${child.name}`, path.join(hostPath, child.name));
    }
}

function childNamed(tree, name) {
    return (tree.nodes ?? []).find((node) => node.name === name);
}

// ---- The run ----------------------------------------------------------------------------------

async function main() {
    const confPath = process.argv[2];
    if (process.argv.length !== 3) {
        usage("one configuration file is needed");
    }
    const { conf, mounts } = mountedCopies(fs.readFileSync(confPath, "utf8"));
    const entries = [];
    for (const mount of mounts) {
        copyDirectory(mount.host, mount.copy, entries);
    }
    // The package is found where NODE_PATH says (the tests install it in the build tree).
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = path.join(path.dirname(require.resolve("emulators")), "/");

    // Keeps Node.js running while the emulator works from timers of its own.
    const alive = setInterval(() => {}, 1000);
    const ci = await emulators.dosboxXNode([
        { dosboxConf: conf, jsdosConf: { version: emulators.version } },
        new Uint8Array(zipOf(entries)),
    ]);
    let screen = "";
    await new Promise((ended) => {
        ci.events().onStdout((text) => {
            const plain = text.replace(/\x1b\[[0-9;]*m/g, "");
            process.stdout.write(plain.endsWith("\n") ? plain : plain + "\n");
            screen += plain;
            // The mark as echoed, not the command line that printed it.
            if (screen.split(/\r?\n/).some((line) => line.trim() === EndMark)) {
                ended();
            }
        });
    });
    const tree = await ci.fsTree();
    for (const mount of mounts) {
        const node = childNamed(tree, mount.copy);
        if (node) {
            await copyBack(ci, node, mount.copy, mount.host);
        }
    }
    clearInterval(alive);
    process.exit(0);
}

// The emulator reports a crash of its own by throwing from its timers: one line, not its code.
function crashed(error) {
    const message = error && error.message ? error.message : String(error);
    process.stderr.write(`run_dosboxx: DOSBox-X failed: ${message.split("\n")[0].slice(0, 200)}\n`);
    process.exit(1);
}
process.on("uncaughtException", crashed);
process.on("unhandledRejection", crashed);

main().catch(crashed);
