; A stand-in IPXSETUP for the network games in DOSBox: one node of an IPX game. It checks
; that an IPX driver is installed (INT 2Fh AX=7A00h), opens a socket, and broadcasts twice a
; second a packet that names its node and says how many others it has seen ("NODE <name>", 0,
; count), taking the packets of the others, until it has seen -NODES n minus one other nodes
; (2 without -NODES) and each of them says it has seen as many: IPXSETUP's own handshake, so
; that no node stops while another still waits for it. Two seconds more of broadcasts (the
; host's DOSBox carries every packet, so it must not close before the others are done), then
; it appends to the log:
;
;   RUN <name>           the node's name, assembled in (NAME)
;   TAIL [<bytes>]       the command tail exactly
;   NO IPX               when no driver answers, and nothing else is tried
;   GOT <name>           each other node seen, in the order their packets came
;   TIMEOUT              when not every node was seen within 30 seconds
;   END
;
; Build: nasm -f bin -DNAME='"NODE1"' -DLOG='"C:\NET.LOG"' -o IPXSETUP.COM ipx_node.asm

bits 16
org 100h

%ifndef NAME
%define NAME "NODE"
%endif
%ifndef LOG
%define LOG "C:\NET.LOG"
%endif

SOCKET      equ 5A5Ah       ; the same byte twice: no byte order to get wrong
RECEIVERS   equ 8
ECBSIZE     equ 42          ; an ECB with one fragment
PACKETSIZE  equ 30 + 32     ; IPX header and the data
MAXSEEN     equ 8
NAMESIZE    equ 16

start:
    cld
    mov di, out
    mov si, s_run
    call emitz
    mov si, s_name
    call emitz
    call crlf
    call emittail
    call readnodes

    push di
    mov ax, 7A00h
    int 2Fh
    cmp al, 0FFh
    jne .noipx
    mov [ipx], di
    mov [ipx + 2], es
    pop di
    push cs
    pop es

    ; open the socket
    mov bx, 0
    mov al, 0
    mov dx, SOCKET
    call far [ipx]

    ; post the listening ECBs
    mov cx, RECEIVERS
    mov si, recvecbs
    mov bp, recvpkts
.post:
    mov word [si + 10], SOCKET
    mov word [si + 34], 1
    mov [si + 36], bp
    mov [si + 38], cs
    mov word [si + 40], PACKETSIZE
    push cx
    push si
    push bp
    call listen
    pop bp
    pop si
    pop cx
    add si, ECBSIZE
    add bp, PACKETSIZE
    loop .post

    ; the packet this node sends
    mov word [sendecb + 10], SOCKET
    mov word [sendecb + 34], 1
    mov word [sendecb + 36], sendpkt
    mov [sendecb + 38], cs
    mov word [sendecb + 40], 30 + sendlen
    mov cx, 6
    mov bx, sendecb + 28
.immediate:
    mov byte [bx], 0FFh
    inc bx
    loop .immediate

    mov [outp], di
    call ticks
    mov [started], ax
    sub ax, 100
    mov [sent], ax

.loop:
    mov bx, 000Ah           ; relinquish control
    call far [ipx]
    call takepackets
    call ticks
    mov dx, ax
    ; every node seen, and each has seen every other: two seconds more, then stop
    call allseen
    jne .waiting
    cmp byte [done], 0
    jne .lingering
    mov byte [done], 1
    mov [donetick], dx
.lingering:
    mov ax, dx
    sub ax, [donetick]
    cmp ax, 36
    ja .finish
.waiting:
    mov ax, dx
    sub ax, [started]
    cmp ax, 546
    ja .timeout
    mov ax, dx
    sub ax, [sent]
    cmp ax, 9
    jb .loop
    cmp byte [sendecb + 8], 0
    jne .loop
    mov [sent], dx
    mov al, [seen]
    mov [sendcount], al
    mov si, sendecb
    mov bx, 0003h
    call far [ipx]
    jmp .loop

.timeout:
    mov byte [timedout], 1
.finish:
    mov di, [outp]
    mov bx, 0001h
    mov dx, SOCKET
    call far [ipx]
    mov si, seennames
    xor cx, cx
    mov cl, [seen]
    jcxz .names_done
.names:
    push cx
    push si
    mov si, s_got
    call emitz
    pop si
    push si
    call emitz
    call crlf
    pop si
    add si, NAMESIZE
    pop cx
    loop .names
.names_done:
    cmp byte [timedout], 0
    je .end
    mov si, s_timeout
    call emitz
    call crlf
    jmp .end

.noipx:
    pop di
    push cs
    pop es
    mov si, s_noipx
    call emitz
    call crlf
.end:
    mov si, s_end
    call emitz
    call crlf
    jmp writelog

; Posts the ECB at SI to listen for a packet.
listen:
    mov bx, 0004h
    call far [ipx]
    ret

; Takes each packet that has come into a listening ECB: a "NODE <name>" of another node not
; seen before is kept; the ECB listens again.
takepackets:
    mov cx, RECEIVERS
    mov si, recvecbs
.each:
    cmp byte [si + 8], 0
    jne .next
    push cx
    push si
    cmp byte [si + 9], 0
    jne .again
    mov bx, [si + 36]
    add bx, 30
    call keepname
.again:
    pop si
    push si
    call listen
    pop si
    pop cx
.next:
    add si, ECBSIZE
    loop .each
    ret

; The data at BX: "NODE ", a zero-terminated name and the count of nodes its sender has seen.
; A name that is not this node's and not seen before is kept; the count is kept with it.
keepname:
    cmp word [bx], 'NO'
    jne .no
    cmp word [bx + 2], 'DE'
    jne .no
    cmp byte [bx + 4], ' '
    jne .no
    add bx, 5
    mov si, bx
    mov di, s_name
    call same
    je .no
    xor cx, cx
    mov cl, [seen]
    mov di, seennames
    jcxz .add
.known:
    push cx
    call same
    pop cx
    je .count
    add di, NAMESIZE
    loop .known
.add:
    cmp byte [seen], MAXSEEN
    jae .no
    push di
    mov cx, NAMESIZE - 1
.copy:
    lodsb
    stosb
    test al, al
    jz .copied
    loop .copy
    mov byte [di], 0
.copied:
    pop di
    inc byte [seen]
.count:
    ; the count follows the name's zero
    push si
.end_of_name:
    lodsb
    test al, al
    jnz .end_of_name
    mov al, [si]
    pop si
    mov bx, di
    sub bx, seennames
    shr bx, 4               ; NAMESIZE is 16
    mov [seencounts + bx], al
.no:
    ret

; ZF set when this node has seen -NODES minus one others and each says it has seen as many.
allseen:
    mov al, [nodes]
    dec al
    cmp al, [seen]
    jne .done
    xor cx, cx
    mov cl, [seen]
    mov bx, seencounts
    jcxz .done
.each:
    cmp al, [bx]
    jne .done
    inc bx
    loop .each
    cmp al, al
.done:
    ret

; ZF set when the zero-terminated texts at SI and DI are the same; SI and DI kept.
same:
    push si
    push di
.cmp:
    mov al, [si]
    cmp al, [di]
    jne .done
    inc si
    inc di
    test al, al
    jnz .cmp
.done:
    pop di
    pop si
    ret

; Sets [nodes] from "-NODES n" in the command tail (2 when it is not there).
readnodes:
    push di
    mov byte [nodes], 2
    xor cx, cx
    mov cl, [80h]
    mov si, 81h
.scan:
    cmp cx, 8
    jb .done
    cmp word [si], '-N'
    jne .step
    cmp word [si + 2], 'OD'
    jne .step
    cmp word [si + 4], 'ES'
    jne .step
    mov al, [si + 7]
    sub al, '0'
    cmp al, 9
    ja .step
    mov [nodes], al
    jmp .done
.step:
    inc si
    dec cx
    jmp .scan
.done:
    pop di
    ret

%include "net_log.inc"

s_run: db "RUN ", 0
s_name: db NAME, 0
s_got: db "GOT ", 0
s_timeout: db "TIMEOUT", 0
s_noipx: db "NO IPX", 0
s_end: db "END", 0

sendpkt:
    dw 0FFFFh               ; checksum
    dw 0                    ; length (the driver's)
    db 0, 4                 ; transport control, packet type
    dd 0                    ; destination network: this one
    db 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh
    dw SOCKET
    times 12 db 0           ; source: the driver's
senddata: db "NODE ", NAME, 0
sendcount: db 0
sendlen equ $ - senddata

ipx: dd 0
outp: dw 0
started: dw 0
sent: dw 0
donetick: dw 0
done: db 0
nodes: db 0
seen: db 0
timedout: db 0

align 2
sendecb: times ECBSIZE db 0
recvecbs: times RECEIVERS * ECBSIZE db 0
recvpkts: times RECEIVERS * PACKETSIZE db 0
seennames: times MAXSEEN * NAMESIZE db 0
seencounts: times MAXSEEN db 0
out:
