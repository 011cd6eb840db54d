// I24.COM's INT 21h hook. Once armed, the next write (AH=40h) to a file, not a device, does not
// reach DOS: the hook raises INT 24h as DOS would for that disk error (AH = i24_flags, AL = the
// current drive, DI = i24_code, BP:SI = a block device's header, or a character device's when
// bit 7 of the flags is set) and acts on the answer:
//   3 fail:   carry set, AX = 53h (fail on INT 24h); the next AH=59h gives 13h + the code,
//             class 0Bh (media), action 04h, locus 02h (block device)
//   0 ignore: carry clear, AX = CX, as if every byte had been written
//   1 retry:  INT 24h again, up to 5 times, then as fail
//   2 abort:  the program ends with errorlevel 24h
// Armed with a count of writes to let through (i24_skip), it raises at the write after them.
// The hook also counts the disk resets (AH=0Dh) that the program which met the error makes
// after it, up to its end (AH=4Ch), and notes, when it raises INT 24h, DOS's Ctrl-Break
// checking flag and the chain of memory blocks (segment, owner, paragraphs) in i24_blocks.
// AX=FE24h is the hook's own call: it answers AX=2442h, CX = INT 24h calls made so far, DL = the
// last answer, DH = the Ctrl-Break flag at the last raise, BX = the disk resets and ES = the
// hook's segment; unless BH = FFh it also arms the hook again with BL as the code, BH as the
// flags and CL as the writes to let through.
        .code16
        .section .text.i24_hook, "ax", @progbits
        .globl i24_hook
i24_hook:
        cmpw    $0xfe24, %ax
        je      .Lquery
        cmpb    $0x0d, %ah
        jne     1f
        cmpb    $0, %cs:i24_counting
        je      .Lchain
        incw    %cs:i24_resets
        jmp     .Lchain
1:      cmpb    $0x4c, %ah
        jne     1f
        movb    $0, %cs:i24_counting
        jmp     .Lchain
1:
        cmpb    $0x59, %ah
        je      .Lextended
        cmpb    $0x40, %ah
        je      .Lwrite
.Lchain:
        ljmpw   *%cs:i24_previous

.Lquery:
        cmpb    $0xff, %bh
        je      1f
        movb    %bl, %cs:i24_code
        movb    %bh, %cs:i24_flags
        movb    %cl, %cs:i24_skip
        movb    $1, %cs:i24_armed
1:      pushw   %cs
        popw    %es
        movw    %cs:i24_count, %cx
        movb    %cs:i24_answer, %dl
        movb    %cs:i24_break, %dh
        movw    %cs:i24_resets, %bx
        movw    $0x2442, %ax
        iret

.Lextended:
        cmpb    $0, %cs:i24_extended_pending
        je      .Lchain
        movb    $0, %cs:i24_extended_pending
        movw    %cs:i24_code, %ax
        addw    $0x13, %ax
        movw    $0x0b04, %bx
        movb    $0x02, %ch
        iret

.Lwrite:
        cmpb    $0, %cs:i24_armed
        je      .Lchain
        pushw   %ax
        pushw   %dx
        movw    $0x4400, %ax                    // a file or a device?
        pushfw
        lcallw  *%cs:i24_previous
        jc      .Lpass
        testb   $0x80, %dl
        jnz     .Lpass
        cmpb    $0, %cs:i24_skip                // a write to let through?
        je      1f
        decb    %cs:i24_skip
        jmp     .Lpass
1:      movb    $0x19, %ah                      // the current drive
        pushfw
        lcallw  *%cs:i24_previous
        movb    %al, %cs:i24_drive
        movw    $0x3300, %ax                    // the Ctrl-Break flag
        pushfw
        lcallw  *%cs:i24_previous
        movb    %dl, %cs:i24_break
        popw    %dx
        popw    %ax
        movb    $0, %cs:i24_armed
        movb    $1, %cs:i24_counting
        movb    $5, %cs:i24_retries
        call    .Lsnapshot
.Lraise:
        pushw   %bp
        pushw   %si
        pushw   %di
        movw    %cs, %bp
        movw    $i24_device, %si
        testb   $0x80, %cs:i24_flags
        jz      1f
        movw    $i24_char_device, %si
1:
        movw    %cs:i24_code, %di
        movb    %cs:i24_flags, %ah
        movb    %cs:i24_drive, %al
        int     $0x24
        popw    %di
        popw    %si
        popw    %bp
        movb    %al, %cs:i24_answer
        incw    %cs:i24_count
        cmpb    $3, %al
        je      .Lfail
        cmpb    $0, %al
        je      .Lignore
        cmpb    $1, %al
        jne     .Labort
        decb    %cs:i24_retries
        jnz     .Lraise
.Lfail:
        movb    $1, %cs:i24_extended_pending
        movw    $0x53, %ax
        pushw   %bp
        movw    %sp, %bp
        orb     $1, 6(%bp)                      // carry in the caller's FLAGS
        popw    %bp
        iret
.Lignore:
        movw    %cx, %ax
        pushw   %bp
        movw    %sp, %bp
        andb    $0xfe, 6(%bp)
        popw    %bp
        iret
.Labort:
        movw    $0x4c24, %ax
        jmp     .Lchain
.Lpass:
        popw    %dx
        popw    %ax
        jmp     .Lchain

// Copies the memory control blocks' chain, from i24_first_mcb to the block marked 'Z', into
// i24_blocks (at most 16 blocks of 3 words), and their bytes into i24_block_bytes.
.Lsnapshot:
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %si
        pushw   %es
        movw    %cs:i24_first_mcb, %ax
        xorw    %si, %si
1:      cmpw    $96, %si
        jae     2f
        movw    %ax, %es
        movw    %ax, %cs:i24_blocks(%si)
        movw    %es:1, %bx
        movw    %bx, %cs:i24_blocks+2(%si)
        movw    %es:3, %cx
        movw    %cx, %cs:i24_blocks+4(%si)
        addw    $6, %si
        cmpb    $0x5a, %es:0
        je      2f
        addw    %cx, %ax
        incw    %ax
        jmp     1b
2:      movw    %si, %cs:i24_block_bytes
        popw    %es
        popw    %si
        popw    %cx
        popw    %bx
        popw    %ax
        ret

        .section .rodata.i24_hook, "a", @progbits
// A block device's header: no next device, attribute word 0 (block device), one unit.
i24_device:
        .long   0xffffffff
        .word   0, 0, 0
        .byte   1
        .skip   7
// A character device's header: attribute bit 15, the name PRN.
i24_char_device:
        .long   0xffffffff
        .word   0x8000, 0, 0
        .ascii  "PRN     "

        .section .note.GNU-stack, "", @progbits
