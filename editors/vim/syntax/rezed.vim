" Vim syntax of the parameter file of a KIVO/Koravel packet-radio node, as rezed reads it: one
" command a line, in any case and shortened as far as the commands above it allow; comments
" are lines that begin with * or ;, and the rest of a MODE line from a * or ; on.
if exists("b:current_syntax")
  finish
endif

syn case ignore

" The command words, each from its shortest form on (SYSOP from S, NOCOMPRESS from NOCOMP).
" N to NOCOM, which rezed refuses, stand out as errors.
syn match rezedCommand "^\s*\zsS\%[YSOP]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsL\%[INKS]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsP\%[ARMS]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsM\%[AIL]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsMO\%[DE]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsMY\%[CALL]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsI\%[O]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsE\%[ND]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsSO\%[LO]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsSP\%[EED]\ze\%(\A\|$\)"
syn match rezedRefused "^\s*\zsN\%[OCOM]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsNOCOMP\%[RESS]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsT\%[ERMINAL]\ze\%(\A\|$\)"
syn match rezedCommand "^\s*\zsA\%[X]\ze\%(\A\|$\)"

syn match rezedNumber "\<\d\+\>"
" A call with an SSID: QX1ABC-7.
syn match rezedCall "\<\w\{1,6}-\d\{1,2}\>"

" MODE's text behind the channel: the rate's digits and the mode letters, up to a comment.
syn match rezedModeLetter "[drtzum]" contained
syn match rezedSoloLetter "[syc]" contained
syn match rezedModeText "\%(^\s*MO\%[DE]\s\+\S\+\)\@<=[^*;]*" contains=rezedModeLetter,rezedSoloLetter,rezedNumber
syn match rezedModeComment "\%(^\s*MO\%[DE]\s.*\)\@<=[*;].*$"

" LINKS's parameter: the first character of its third argument.
syn match rezedLinkParam "\%(^\s*L\%[INKS]\s\+\S\+\s\+\S\+\s\+\)\@<=[$#@!>)-]"

syn match rezedComment "^\s*[*;].*$"

hi def link rezedCommand Statement
hi def link rezedRefused Error
hi def link rezedNumber Number
hi def link rezedCall Identifier
hi def link rezedModeLetter Type
hi def link rezedSoloLetter Special
hi def link rezedModeComment Comment
hi def link rezedLinkParam Operator
hi def link rezedComment Comment

let b:current_syntax = "rezed"
