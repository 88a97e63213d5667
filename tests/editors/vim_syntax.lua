-- The Vim syntax file and its filetype rule, loaded by headless Neovim from editors/vim/: a
-- parameter file gets the filetype rezed, and each kind of word its syntax group.
--
--   REZED_SOURCE=. nvim --headless --clean -n -i NONE -c 'luafile tests/editors/vim_syntax.lua'

local source = assert(os.getenv("REZED_SOURCE"), "REZED_SOURCE names the source tree")

local function check()
  vim.opt.runtimepath:prepend(source .. "/editors/vim")
  vim.cmd("filetype on")
  -- Detection is on before this script runs: the rule of the new directory is read now.
  vim.cmd("runtime! ftdetect/*.vim")
  vim.cmd("syntax on")
  local path = vim.fn.tempname() .. "/qx1abc.par"
  vim.fn.mkdir(vim.fn.fnamemodify(path, ":h"), "p")
  vim.fn.writefile({
    "* a comment",           -- 1
    "MYCALL qx1abc 0 7",     -- 2
    "MO 1 1200 d ;s",        -- 3
    "mode 2 9600 Syc",       -- 4
    "LINKS 1 qx2bcd-3 #",    -- 5
    "NOC",                   -- 6
    "NOCOMP",                -- 7
    "  ; an indented comment", -- 8
    "AX25 3",                -- 9
  }, path)
  vim.cmd("edit " .. path)
  assert(vim.bo.filetype == "rezed", "filetype " .. vim.bo.filetype)
  local cases = {
    { 1, 1, "rezedComment" },
    { 2, 1, "rezedCommand" },
    { 2, 8, "" },               -- a call without SSID is no group of its own
    { 2, 15, "rezedNumber" },
    { 3, 1, "rezedCommand" },
    { 3, 6, "rezedNumber" },
    { 3, 11, "rezedModeLetter" },
    { 3, 13, "rezedModeComment" },
    { 3, 14, "rezedModeComment" },
    { 4, 1, "rezedCommand" },
    { 4, 13, "rezedSoloLetter" },
    { 4, 14, "rezedSoloLetter" },
    { 4, 15, "rezedSoloLetter" },
    { 5, 9, "rezedCall" },
    { 5, 18, "rezedLinkParam" },
    { 6, 1, "rezedRefused" },
    { 7, 1, "rezedCommand" },
    { 8, 3, "rezedComment" },
    { 9, 1, "rezedCommand" },
  }
  for _, case in ipairs(cases) do
    local line, column, group = case[1], case[2], case[3]
    local found = vim.fn.synIDattr(vim.fn.synID(line, column, 1), "name")
    assert(found == group, string.format("line %d column %d: %q, not %q", line, column, found, group))
  end
end

local ok, problem = pcall(check)
if not ok then
  io.stderr:write("vim_syntax: " .. tostring(problem) .. "\n")
  vim.cmd("cquit 1")
end
vim.cmd("qall!")
