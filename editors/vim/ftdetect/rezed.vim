" The parameter files of a KIVO/Koravel node: NODE.PAR, in any case.
autocmd BufNewFile,BufRead *.[Pp][Aa][Rr] setfiletype rezed
