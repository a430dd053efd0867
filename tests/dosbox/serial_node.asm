; A stand-in SERSETUP for the null-modem games in DOSBox: one end of the link. It takes the COM
; port from the command tail (-COMn, COM1 without it), sends "HELLO <name>" and CR LF through
; it once a second, and reads what comes until a whole line that starts with "HELLO " has come
; from the other end; it sends its line once more and reads on for a second, so that the other
; end has it too, then appends to the log:
;
;   RUN <name>           the node's name, assembled in (NAME)
;   TAIL [<bytes>]       the command tail exactly
;   COM<n>               the port it used
;   GOT <line>           the other end's line
;   TIMEOUT              when no line came within 30 seconds
;   END
;
; Build: nasm -f bin -DNAME='"HOST"' -DLOG='"C:\NET.LOG"' -o SERSETUP.COM serial_node.asm

bits 16
org 100h

%ifndef NAME
%define NAME "NODE"
%endif
%ifndef LOG
%define LOG "C:\NET.LOG"
%endif

start:
    cld
    mov di, out
    mov si, s_run
    call emitz
    mov si, s_name
    call emitz
    call crlf
    call emittail
    call readport
    mov si, s_com
    call emitz
    mov al, [portnum]
    add al, '0'
    stosb
    call crlf
    mov [outp], di

    ; 9600 baud, 8 data bits, no parity, one stop bit; DTR and RTS up
    mov dx, [base]
    add dx, 3
    mov al, 80h
    out dx, al
    mov dx, [base]
    mov al, 12
    out dx, al
    inc dx
    xor al, al
    out dx, al
    inc dx
    mov al, 01h
    out dx, al              ; FIFO on, so that no byte is overrun while the stub sends
    inc dx
    mov al, 03h
    out dx, al
    inc dx
    mov al, 03h
    out dx, al
    mov dx, [base]
    inc dx
    xor al, al
    out dx, al              ; no interrupts: the stub polls

    call ticks
    mov [started], ax
    sub ax, 100
    mov [sent], ax

.loop:
    call receive
    call ticks
    mov bx, ax
    cmp byte [got], 0
    je .waiting
    cmp byte [done], 0
    jne .lingering
    mov byte [done], 1
    mov [donetick], bx
    call sendline
.lingering:
    mov ax, bx
    sub ax, [donetick]
    cmp ax, 18
    ja .finish
    jmp .loop
.waiting:
    mov ax, bx
    sub ax, [started]
    cmp ax, 546
    ja .timeout
    mov ax, bx
    sub ax, [sent]
    cmp ax, 18
    jb .loop
    mov [sent], bx
    call sendline
    jmp .loop

.timeout:
    mov di, [outp]
    mov si, s_timeout
    call emitz
    call crlf
    jmp .end
.finish:
    mov di, [outp]
    mov si, s_got
    call emitz
    mov si, gotline
    call emitz
    call crlf
.end:
    mov si, s_end
    call emitz
    call crlf
    jmp writelog

; Sends "HELLO <name>" CR LF, each byte once the transmitter holds none.
sendline:
    mov si, hello
.byte:
    lodsb
    test al, al
    jz .done
    mov ah, al
    mov dx, [base]
    add dx, 5
.wait:
    in al, dx
    test al, 20h
    jz .wait
    mov dx, [base]
    mov al, ah
    out dx, al
    jmp .byte
.done:
    ret

; Takes every byte the receiver holds into the line buffer; at a CR, a line that starts with
; "HELLO " is the other end's (kept once), any other is dropped; LF is skipped.
receive:
    mov dx, [base]
    add dx, 5
    in al, dx
    test al, 01h
    jz .done
    mov dx, [base]
    in al, dx
    cmp al, 0ah
    je receive
    cmp al, 0dh
    je .line
    mov bx, [linelen]
    cmp bx, 60
    jae receive
    mov [linebuf + bx], al
    inc word [linelen]
    jmp receive
.line:
    mov bx, [linelen]
    mov byte [linebuf + bx], 0
    mov word [linelen], 0
    cmp byte [got], 0
    jne receive
    cmp word [linebuf], 'HE'
    jne receive
    cmp word [linebuf + 2], 'LL'
    jne receive
    cmp word [linebuf + 4], 'O '
    jne receive
    mov si, linebuf
    push di
    mov di, gotline
    mov cx, 61
    rep movsb
    pop di
    mov byte [got], 1
    jmp receive
.done:
    ret

; Sets [portnum] and [base] from "-COMn" in the command tail (COM1 without it).
readport:
    mov byte [portnum], 1
    xor cx, cx
    mov cl, [80h]
    mov si, 81h
.scan:
    cmp cx, 5
    jb .done
    cmp word [si], '-C'
    jne .step
    cmp word [si + 2], 'OM'
    jne .step
    mov al, [si + 4]
    sub al, '0'
    cmp al, 1
    jb .step
    cmp al, 4
    ja .step
    mov [portnum], al
    jmp .done
.step:
    inc si
    dec cx
    jmp .scan
.done:
    xor bx, bx
    mov bl, [portnum]
    dec bx
    shl bx, 1
    mov ax, [bases + bx]
    mov [base], ax
    ret

%include "net_log.inc"

s_run: db "RUN ", 0
s_name: db NAME, 0
s_com: db "COM", 0
s_got: db "GOT ", 0
s_timeout: db "TIMEOUT", 0
s_end: db "END", 0
hello: db "HELLO ", NAME, 13, 10, 0
bases: dw 3F8h, 2F8h, 3E8h, 2E8h

outp: dw 0
base: dw 0
started: dw 0
sent: dw 0
donetick: dw 0
done: db 0
linelen: dw 0
portnum: db 0
got: db 0
linebuf: times 64 db 0
gotline: times 64 db 0
out:
