/*
 * Calls a library export exactly as a register-convention host does, and
 * reports what the callee left behind: its result, how many bytes of the
 * stack it removed, and the four registers it must preserve.
 *
 * struct ContractCall (all 32-bit):
 *   0 Function   4 Eax   8 Edx   12 Ecx   16 StackArgCount (0 or 2)
 *  20 StackArg0 24 StackArg1
 *  28 ResultEax 32 BytesLeft (bytes pushed by us and not removed by the callee)
 *  36 Ebx 40 Esi 44 Edi 48 Ebp (as the callee returned them)
 *
 * ContractOutputProc is an output procedure written the same way: it logs the
 * byte at EAX and the count in EDX, removes nothing from the stack and returns
 * with EAX, ECX and EDX scrambled, which a caller must expect.
 */
#if defined(_WIN32)
#define SYM(name) _##name
#else
#define SYM(name) name
#endif

#define SENTINEL_EBX 0x0B0B0B0B
#define SENTINEL_ESI 0x05151515
#define SENTINEL_EDI 0x0D1D1D1D
#define SENTINEL_EBP 0x0BADBE0F

    .data
    .balign 4
saved_call:   .long 0
saved_esp:    .long 0
saved_target: .long 0

    .text
    .globl SYM(CallWithContract)
SYM(CallWithContract):
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    movl %eax, saved_call
    movl 0(%eax), %ecx
    movl %ecx, saved_target
    movl %esp, saved_esp
    cmpl $0, 16(%eax)
    je 1f
    pushl 20(%eax)          /* left to right */
    pushl 24(%eax)
1:
    movl 8(%eax), %edx
    movl 12(%eax), %ecx
    movl $SENTINEL_EBX, %ebx
    movl $SENTINEL_ESI, %esi
    movl $SENTINEL_EDI, %edi
    movl $SENTINEL_EBP, %ebp
    movl 4(%eax), %eax
    call *saved_target
    movl saved_call, %ecx
    movl %eax, 28(%ecx)
    movl saved_esp, %eax
    subl %esp, %eax
    movl %eax, 32(%ecx)
    movl %ebx, 36(%ecx)
    movl %esi, 40(%ecx)
    movl %edi, 44(%ecx)
    movl %ebp, 48(%ecx)
    movl saved_esp, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

/*
 * struct ContractOutputLog: 0 Calls, 4 CallsWithOtherCount, 8 Capacity,
 * 12 Bytes[Capacity]. SYM(ContractOutputLogPtr) points to it.
 */
    .globl SYM(ContractOutputProc)
SYM(ContractOutputProc):
    pushl %ebx
    movl SYM(ContractOutputLogPtr), %ebx
    cmpl $1, %edx
    je 2f
    incl 4(%ebx)
2:
    movl 0(%ebx), %ecx
    cmpl 8(%ebx), %ecx
    jae 3f
    movzbl (%eax), %edx
    movb %dl, 12(%ebx,%ecx)
3:
    incl 0(%ebx)
    popl %ebx
    movl $0xDEADBEEF, %eax
    movl $0xDEADBEEF, %ecx
    movl $0xDEADBEEF, %edx
    ret

/*
 * void CallWithStackAt(void (*function)(void), uint32_t offset): calls a
 * register-convention function of no arguments (CloseEquip) with ESP, at the
 * call instruction, offset bytes (0, 4, 8 or 12) above a 16-byte boundary,
 * as a host that keeps only 4-byte alignment may leave it.
 */
    .text
    .globl SYM(CallWithStackAt)
SYM(CallWithStackAt):
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl 12(%ebp), %ecx
    andl $-16, %esp
    subl $16, %esp
    addl %ecx, %esp
    call *%eax
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

#if defined(__ELF__)
    .section .note.GNU-stack, "", @progbits
#endif
