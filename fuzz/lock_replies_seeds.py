#!/usr/bin/env python3
# Writes the seed corpus of fuzz_lock_replies: replies of a well-behaved
# server to the requests the harness runs, in its order, and a few damaged
# ones. Usage: lock_replies_seeds.py fuzz/corpus/lock_replies
import struct, sys
out = sys.argv[1]
def I(v): return struct.pack('<i', v)
def Q(v): return struct.pack('<q', v)
def B(v): return bytes([1 if v else 0])
def S(s):
    b = s.encode('cp1250'); return I(len(b)) + b
def U(login='', machine='', first='', last=''): return S(login)+S(machine)+S(first)+S(last)
def F(ch, payload): return Q(ch) + I(len(payload)) + payload
EXT125 = struct.pack('<QH', 0xC800000000000000, 0x4002)
def session(extra_first=b'', monitor=None, notify3=b''):
    replies = []
    ch = [100]
    def op(payload, prefix=b''):
        c = ch[0]; ch[0] += 1
        replies.append(prefix + F(1, Q(c)))
        replies.append(F(c, payload))
        return c
    op(I(0), extra_first)                                  # login
    op(S('FakeLock') + I(3) + I(1) + I(4) + I(1))          # version
    op(B(1))                                               # logged in
    op(U() + I(0))                                         # lock table
    op(U('ewa', 'biuro', 'Ewa', 'Nowak') + I(1))           # lock record: held
    op(I(2))                                               # unlock record
    op(U() + I(0))                                         # delete record
    op(U() + I(0))                                         # undelete record
    op(I(0))                                               # unlock table
    op(I(4001) + B(1) + I(64))                             # parameters
    op(EXT125)                                             # up time
    op(I(1) + S('NOTATNIK'))                               # changed tables
    if monitor is None:
        monitor = (I(1) + I(1) + S('NOTATNIK') + B(1) + U('ewa', 'biuro') + I(1) + I(1)
                   + I(7) + I(2) + U('ewa', 'biuro') + B(1) + I(8) + U('jan', 'stacja')
                   + U('jan', 'stacja', 'Jan', 'Kowalski') + I(1) + S('main') + S('started\r\nlistening'))
    op(monitor, b'')
    if notify3:
        replies[-1] += notify3
    c = ch[0]; ch[0] += 1
    replies.append(F(1, Q(c)))                             # atom: channel
    replies.append(F(c, Q(5) + I(0)))                      # registered
    replies.append(F(c, U() + I(0)))                       # committed
    op(I(0))                                               # logout
    return replies
def write(name, replies):
    with open(out + '/' + name, 'wb') as f:
        for r in replies:
            f.write(struct.pack("<H", len(r)) + r)
write('a-whole-session', session())
write('notifications-on-channels-2-and-3', session(extra_first=F(2, I(2) + S('NOTATNIK') + S('WAGONY')), notify3=F(3, I(5))))
write('monitor-counts-past-the-end', session(monitor=I(1000000) + I(1000000) + S('X')))
write('channel-id-of-the-control-channel', [F(1, Q(1)), F(1, I(0))])
