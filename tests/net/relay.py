"""A WebSocket relay of IPX rooms for the tests, on the loopback: one binary
message is one IPX packet; a registration (a header to the echo socket with a
zero node) is answered with the connection's address and port as its node; a
packet to a node starting FFFFFFFF goes to every other connection of the
room, any other to the connection of its node; nothing else is looked at.

Prints its port on the first line, then serves until its standard input
closes; for each line it reads it prints how many empty packets to a
client's echo socket (keepalives) it has had. --mute: it accepts
connections and answers nothing. --node=HEX: it gives every client that node."""
import asyncio
import logging
import socket
import struct
import sys

import websockets

rooms = {}  # name -> {node: connection}
logging.getLogger("websockets").setLevel(logging.CRITICAL)  # a client that just goes is no news
mute = "--mute" in sys.argv
given = next((bytes.fromhex(a[7:]) for a in sys.argv if a.startswith("--node=")), None)
echoes = 0


def node_of(address):
    return socket.inet_aton(address[0]) + struct.pack(">H", address[1])


async def serve(ws, path):
    parts = path.split("/")
    if len(parts) != 3 or parts[1] != "ipx" or not parts[2]:
        await ws.close(1008, "no room")
        return
    room = rooms.setdefault(parts[2], {})
    node = node_of(ws.remote_address)
    if node in room:
        await room[node].close()
    room[node] = ws
    own = node_of(ws.local_address)
    try:
        async for m in ws:
            global echoes
            if mute or not isinstance(m, bytes) or len(m) < 30:
                continue
            registration = m[10:16] == bytes(6)
            if len(m) == 30 and m[16:18] == b"\0\2" and not registration:
                echoes += 1
            if len(m) == 30 and m[16:18] == b"\0\2" and registration:
                await ws.send(b"\xff\xff\x00\x1e\x00\x00" + bytes(4) + (given or node) + b"\0\2" + b"\0\0\0\1" + own + b"\0\2")
                continue
            if m[10:14] == b"\xff" * 4:
                to = [c for n, c in room.items() if c is not ws]
            else:
                to = [room[m[10:16]]] if m[10:16] in room else []
            for c in to:
                try:
                    await c.send(m)
                except websockets.ConnectionClosed:
                    pass
    finally:
        if room.get(node) is ws:
            del room[node]
        if not room:
            rooms.pop(parts[2], None)


async def main():
    async with websockets.serve(serve, "127.0.0.1", 0, subprotocols=["binary"]) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        loop = asyncio.get_running_loop()
        while await loop.run_in_executor(None, sys.stdin.readline):
            print(echoes, flush=True)


asyncio.run(main())
