; A stand-in DOS program for the DOSBox run of START.BAT. It appends to a log file what a
; started program sees of its start:
;
;   RUN <name>             the name it was assembled with (DOOM, IPXSETUP, SERSETUP, AFTER)
;   DIR <d>:\<path>        current drive (INT 21h AH=19h) and directory (AH=47h)
;   TAIL [<bytes>]         the command tail exactly, from the PSP's length byte at 80h
;   IN CON | IN <hex>      standard input: the console device, or the bytes it held (up to 64)
;   OPTFILE <name>         when the tail's first word starts with '@': the response file named
;   OPTHEX <hex>           its bytes, as DOS reads them from the current drive and directory
;   OPT MISSING            ... or this when DOS cannot open it
;   WAD <name> OK|MISSING  each word after -FILE (in the tail or the response file), and
;                          whether DOS opens that file from the current drive and directory
;                          (assembled with -DTAILWADS: also the words of the tail after the
;                          response file, which DOOM appends to the file's own, so that a
;                          -FILE list the file ends goes on there)
;   END
;
; Every line ends in CR LF. Build: nasm -f bin -DPROG='"DOOM"' -DLOG='"C:\E2E.LOG"' -o DOOM.COM

bits 16
org 100h

%ifndef PROG
%define PROG "DOOM"
%endif
%ifndef LOG
%define LOG "C:\E2E.LOG"
%endif

start:
    cld
    mov di, out

    mov si, s_run
    call emitz
    mov si, s_name
    call emitz
    call crlf

    ; current drive and directory
    mov si, s_dir
    call emitz
    mov ah, 19h
    int 21h
    add al, 'A'
    stosb
    mov al, ':'
    stosb
    mov al, '\'
    stosb
    mov ah, 47h
    xor dl, dl
    mov si, dirbuf
    int 21h
    mov si, dirbuf
    call emitz
    call crlf

    ; command tail, byte for byte
    mov si, s_tail
    call emitz
    xor cx, cx
    mov cl, [80h]
    mov si, 81h
    rep movsb
    mov al, ']'
    stosb
    call crlf

    ; standard input: a device (the console) is not read, so that the stub never waits
    mov si, s_in
    call emitz
    mov ax, 4400h
    xor bx, bx
    int 21h
    jc .console
    test dl, 80h
    jnz .console
    mov ah, 3Fh
    xor bx, bx
    mov cx, 64
    mov dx, filebuf
    int 21h
    jc .console
    mov cx, ax
    mov si, filebuf
    call emithex
    jmp .stdin_done
.console:
    mov si, s_con
    call emitz
.stdin_done:
    call crlf

    ; response file: the first word of the tail, when it starts with '@'
    ; (scanned in a copy that ends in CR whatever the length byte says)
    mov si, 81h
    push di
    mov di, tailbuf
    xor cx, cx
    mov cl, [80h]
    rep movsb
    mov [tailend], di
    mov al, 0dh
    stosb
    pop di
    mov si, tailbuf
.skip:
    lodsb
    cmp al, ' '
    je .skip
    cmp al, 9
    je .skip
    cmp al, '@'
    jne .tailwads
    mov bx, namebuf
.name:
    lodsb
    cmp al, ' '
    je .named
    cmp al, 9
    je .named
    cmp al, 0dh
    je .named
    mov [bx], al
    inc bx
    jmp .name
.named:
    mov byte [bx], 0
%ifdef TAILWADS
    mov [tailrest], si
%endif
    mov si, s_optfile
    call emitz
    mov si, namebuf
    call emitz
    call crlf
    mov ax, 3D00h
    mov dx, namebuf
    int 21h
    jc .missing
    mov bx, ax
    mov ah, 3Fh
    mov cx, filebufsize
    mov dx, filebuf
    int 21h
    jnc .read
    xor ax, ax
.read:
    push ax
    mov ah, 3Eh
    int 21h
    pop cx
    mov si, s_opthex
    call emitz
    mov si, filebuf
    push cx
    call emithex
    call crlf
    pop cx
    mov si, filebuf
    mov bp, filebuf
    add bp, cx
    call checkwads
%ifdef TAILWADS
    mov si, [tailrest]
    dec si
    mov bp, [tailend]
    call checkwads.more
%endif
    jmp .finish
.missing:
    mov si, s_missing
    call emitz
    call crlf
    jmp .finish
.tailwads:
    mov si, tailbuf
    mov bp, [tailend]
    call checkwads

.finish:
    mov si, s_end
    call emitz
    call crlf

    ; append the record to the log: open for writing (or create), seek to the end, write
    mov ax, 3D01h
    mov dx, logname
    int 21h
    jnc .opened
    mov ah, 3Ch
    xor cx, cx
    mov dx, logname
    int 21h
    jc .failed
.opened:
    mov bx, ax
    mov ax, 4202h
    xor cx, cx
    xor dx, dx
    int 21h
    mov cx, di
    sub cx, out
    mov dx, out
    mov ah, 40h
    int 21h
    mov ah, 3Eh
    int 21h
    mov ax, 4C00h
    int 21h
.failed:
    mov ax, 4C01h
    int 21h

; Look at the words of the text from SI up to BP as DOOM takes its parameters: every word
; after -FILE up to the next word that starts with '-' names a WAD file, which DOS is asked to
; open from the current drive and directory. Logs "WAD <name> OK" or "WAD <name> MISSING".
checkwads:
    mov byte [infile], 0
.more:
.word:
    cmp si, bp
    jae .done
    lodsb
    call .blank
    je .word
    dec si
    mov bx, namebuf
.char:
    cmp si, bp
    jae .ended
    lodsb
    call .blank
    je .ended
    cmp bx, namebuf + 128
    jae .char
    mov [bx], al
    inc bx
    jmp .char
.ended:
    mov byte [bx], 0
    cmp byte [namebuf], '-'
    jne .file
    push si
    mov si, namebuf
    mov bx, s_file
.compare:
    mov al, [si]
    cmp al, [bx]
    jne .other
    inc si
    inc bx
    test al, al
    jnz .compare
    pop si
    mov byte [infile], 1
    jmp .word
.other:
    pop si
    mov byte [infile], 0
    jmp .word
.file:
    cmp byte [infile], 0
    je .word
    push si
    mov si, s_wad
    call emitz
    mov si, namebuf
    call emitz
    mov ax, 3D00h
    mov dx, namebuf
    int 21h
    mov si, s_missingword
    jc .report
    mov bx, ax
    mov ah, 3Eh
    int 21h
    mov si, s_ok
.report:
    call emitz
    call crlf
    pop si
    jmp .word
.done:
    ret
.blank:
    cmp al, ' '
    je .yes
    cmp al, 9
    je .yes
    cmp al, 0dh
    je .yes
    cmp al, 0ah
.yes:
    ret

; Copy the zero-terminated text at SI to DI.
emitz:
    lodsb
    test al, al
    jz .done
    stosb
    jmp emitz
.done:
    ret

crlf:
    mov ax, 0a0dh
    stosw
    ret

; Write CX bytes from SI to DI as upper-case hex digits.
emithex:
    jcxz .done
.next:
    lodsb
    mov ah, al
    shr al, 4
    call .digit
    mov al, ah
    and al, 0fh
    call .digit
    loop .next
.done:
    ret
.digit:
    add al, '0'
    cmp al, '9'
    jbe .store
    add al, 7
.store:
    stosb
    ret

s_run:     db "RUN ", 0
s_name:    db PROG, 0
s_dir:     db "DIR ", 0
s_tail:    db "TAIL [", 0
s_in:      db "IN ", 0
s_con:     db "CON", 0
s_optfile: db "OPTFILE ", 0
s_opthex:  db "OPTHEX ", 0
s_missing: db "OPT MISSING", 0
s_end:     db "END", 0
s_file:    db "-FILE", 0
s_wad:     db "WAD ", 0
s_ok:      db " OK", 0
s_missingword: db " MISSING", 0
logname:   db LOG, 0

filebufsize equ 8192

section .bss
dirbuf:  resb 68
tailend: resw 1
%ifdef TAILWADS
tailrest: resw 1
%endif
infile:  resb 1
tailbuf: resb 260
namebuf: resb 130
filebuf: resb filebufsize
out:     resb 2 * filebufsize + 1024
