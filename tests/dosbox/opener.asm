; A DOS program that tries to open every name of a list, to learn which names DOS opens as files.
; It reads C:\NAMES.LST (names, each ended by a zero byte, so that a name may hold any other
; byte; at most 28000 bytes, a name at most 127), opens each name for reading (INT 21h
; AX=3D00h) from the current drive and directory, and writes one line per name to C:\OPEN.LOG:
;
;   FILE <hex>    opened, and it is a file
;   DEV <hex>     opened, and it is a device (IOCTL 4400h reports bit 7)
;   NO <hex>      not opened
;
; <hex> is the name's bytes as two hex digits each, so that any byte reaches the log unchanged.
; Built with -DTAIL, it also reads the last 16 bytes of each file it opened and puts them after
; the name ("FILE <hex> <tail>"): files that end in a tag of their own then show which host
; file a name reached.
; Build: nasm -f bin -o OPENER.COM opener.asm   (or -DTAIL -o OPENTAIL.COM)

bits 16
org 100h

start:
    cld
    ; the list
    mov ax, 3D00h
    mov dx, s_list
    int 21h
    jc done
    mov bx, ax
    mov ah, 3Fh
    mov cx, 28000
    mov dx, listbuf
    int 21h
    jc done
    mov si, listbuf
    add ax, si
    mov [listend], ax
    mov ah, 3Eh
    int 21h

    mov di, logbuf
.line:
    cmp si, [listend]
    jae finish
    ; copy one name into namebuf, ASCIIZ
    mov bx, namebuf
.copy:
    cmp si, [listend]
    jae .named
    lodsb
    or al, al
    jz .named
    cmp bx, namebuf + 127
    jae .copy
    mov [bx], al
    inc bx
    jmp .copy
.named:
    mov byte [bx], 0
    cmp bx, namebuf
    je .line

    mov ax, 3D00h
    mov dx, namebuf
    int 21h
    jc .refused
    mov bx, ax
    push bx
    mov ax, 4400h
    int 21h
    pop bx
    mov dh, dl
%ifdef TAIL
    mov byte [opened], 1
    push dx
    mov ax, 4202h
    mov cx, 0FFFFh
    mov dx, -16
    int 21h
    mov ah, 3Fh
    mov cx, 16
    mov dx, tailbuf
    int 21h
    pop dx
%endif
    mov ah, 3Eh
    int 21h
    push si
    mov si, s_file
    test dh, 80h
    jz .kind
    mov si, s_dev
.kind:
    call emitz
    pop si
    jmp .hex
.refused:
%ifdef TAIL
    mov byte [opened], 0
%endif
    push si
    mov si, s_no
    call emitz
    pop si
.hex:
    push si
    mov si, namebuf
.hexbyte:
    lodsb
    or al, al
    jz .hexdone
    mov ah, al
    shr al, 4
    call hexdigit
    mov al, ah
    and al, 0Fh
    call hexdigit
    jmp .hexbyte
.hexdone:
%ifdef TAIL
    cmp byte [opened], 0
    je .untagged
    mov al, ' '
    stosb
    mov si, tailbuf
    mov cx, 16
    rep movsb
.untagged:
%endif
    pop si
    mov al, 0Dh
    stosb
    mov al, 0Ah
    stosb
    jmp .line

finish:
    mov ah, 3Ch
    xor cx, cx
    mov dx, s_log
    int 21h
    jc done
    mov bx, ax
    mov cx, di
    sub cx, logbuf
    mov dx, logbuf
    mov ah, 40h
    int 21h
    mov ah, 3Eh
    int 21h
done:
    mov ax, 4C00h
    int 21h

; Appends the ASCIIZ text at SI to the output at DI.
emitz:
    lodsb
    or al, al
    jz .end
    stosb
    jmp emitz
.end:
    ret

; Appends the hex digit for AL (0-15) to the output at DI.
hexdigit:
    add al, '0'
    cmp al, '9'
    jbe .digit
    add al, 'A' - '9' - 1
.digit:
    stosb
    ret

s_list: db "C:\NAMES.LST", 0
s_log:  db "C:\OPEN.LOG", 0
s_file: db "FILE ", 0
s_dev:  db "DEV ", 0
s_no:   db "NO ", 0

listend: dw 0
opened:  db 0
tailbuf: times 16 db '?'

namebuf:   times 128 db 0

; the list, then the log (each line at most 5 + 2 * 127 + 2 bytes)
listbuf equ 1000h
logbuf  equ 8000h
