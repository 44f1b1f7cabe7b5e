// For the assembler files of the Windows builds: the debug information
// that names a routine written in assembler. The assembler gives such a
// file only its line table; without a record of the routine in
// .debug_info, addr2line -f answers "??" for an address in it, whatever
// the routine's COFF symbol type. After the routine:
//   coff_debug_routine name, start_label, end_label
// where name is the routine's name as C code calls it. One per file. The
// Windows builds assemble with -g (tabledrill_options), so the line table
// this points to is there.
#if defined(__x86_64__)
#define COFF_DEBUG_ADDRESS .quad
#define COFF_DEBUG_ADDRESS_SIZE 8
#else
#define COFF_DEBUG_ADDRESS .long
#define COFF_DEBUG_ADDRESS_SIZE 4
#endif

        .macro coff_debug_routine name, start, end
        // The line table the assembler writes for this file starts here.
        .section .debug_line,"dr"
.Lcoff_debug_line:

        .section .debug_abbrev,"dr"
.Lcoff_debug_abbrev:
        .uleb128 1              // the file: DW_TAG_compile_unit, with children
        .uleb128 0x11
        .byte   1
        .uleb128 0x10, 0x17     // DW_AT_stmt_list, DW_FORM_sec_offset
        .uleb128 0x11, 0x01     // DW_AT_low_pc, DW_FORM_addr
        .uleb128 0x12, 0x01     // DW_AT_high_pc, DW_FORM_addr
        .uleb128 0x03, 0x08     // DW_AT_name, DW_FORM_string
        .uleb128 0x13, 0x05     // DW_AT_language, DW_FORM_data2
        .byte   0, 0
        .uleb128 2              // the routine: DW_TAG_subprogram, no children
        .uleb128 0x2e
        .byte   0
        .uleb128 0x03, 0x08     // DW_AT_name, DW_FORM_string
        .uleb128 0x3f, 0x0c     // DW_AT_external, DW_FORM_flag
        .uleb128 0x11, 0x01     // DW_AT_low_pc, DW_FORM_addr
        .uleb128 0x12, 0x01     // DW_AT_high_pc, DW_FORM_addr
        .byte   0, 0
        .byte   0

        .section .debug_info,"dr"
        .long   .Lcoff_debug_info_end - .Lcoff_debug_info_version
.Lcoff_debug_info_version:
        .short  4
        .secrel32 .Lcoff_debug_abbrev
        .byte   COFF_DEBUG_ADDRESS_SIZE
        .uleb128 1
        .secrel32 .Lcoff_debug_line
        COFF_DEBUG_ADDRESS \start
        COFF_DEBUG_ADDRESS \end
        .asciz  __BASE_FILE__
        .short  0x8001          // DW_LANG_Mips_assembler, as the assembler names its files
        .uleb128 2
        .asciz  "\name"
        .byte   1
        COFF_DEBUG_ADDRESS \start
        COFF_DEBUG_ADDRESS \end
        .byte   0
.Lcoff_debug_info_end:
        .text
        .endm
