-- rezed-lsp in a real editor: headless Neovim (the 0.7 API of Debian 12) starts the server on
-- a copy of the example network, opens a node's file with a fault and checks what the editor
-- gets: diagnostics (lines, columns, texts), hover, completion and definition, diagnostics
-- that change with an edit, and a network finding that changes with another file's edit.
--
--   REZED_LSP=build/lsp/rezed-lsp REZED_NETWORK=examples/network \
--     nvim --headless --clean -n -i NONE -c 'luafile tests/editors/neovim_client.lua'
--
-- Ends Neovim with status 0 when every check held, 1 at the first that did not.

local server = assert(os.getenv("REZED_LSP"), "REZED_LSP names the server")
local source = assert(os.getenv("REZED_NETWORK"), "REZED_NETWORK names the example network")
local timeout = 10000

local function fail(text)
  io.stderr:write("neovim_client: " .. text .. "\n")
  vim.cmd("cquit 1")
end

local function expect(condition, text)
  if not condition then
    error(text, 2)
  end
end

-- A copy of the example network in a directory of its own, with QX1ABC's SYSOP out of range.
local function copy_network()
  local root = vim.fn.tempname()
  vim.fn.mkdir(root, "p")
  for _, path in ipairs(vim.fn.glob(source .. "/*.PAR", false, true)) do
    local lines = vim.fn.readfile(path, "b")
    local name = vim.fn.fnamemodify(path, ":t")
    if name == "QX1ABC.PAR" then
      for i, line in ipairs(lines) do
        if line == "SYSOP 1234" then
          lines[i] = "SYSOP 123456"
        end
      end
    end
    vim.fn.writefile(lines, root .. "/" .. name, "b")
  end
  return root
end

local published = {}
local exit_code = nil

local function wait_for(uri, test, what)
  local ok = vim.wait(timeout, function()
    return published[uri] ~= nil and test(published[uri])
  end, 10)
  expect(ok, "no diagnostics " .. what .. " for " .. uri .. ": " .. vim.inspect(published[uri]))
  return published[uri]
end

-- "LINE:START-END TEXT" of each diagnostic.
local function shown_list(diagnostics)
  local lines = {}
  for _, d in ipairs(diagnostics) do
    table.insert(lines, string.format("%d:%d-%d %s", d.range.start.line, d.range.start.character,
      d.range["end"].character, d.message))
  end
  table.sort(lines)
  return lines
end

local function shown(diagnostics)
  return table.concat(shown_list(diagnostics), "\n")
end

local function holds(diagnostics, line)
  return vim.tbl_contains(shown_list(diagnostics), line)
end

-- The line (from 0) of the buffer that reads text: the example's lines are found, not counted.
local function line_of(buf, text)
  for i, line in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, true)) do
    if line == text then
      return i - 1
    end
  end
  error("no line " .. text)
end

local function request(buf, method, line, character)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = line, character = character },
  }
  local answers = vim.lsp.buf_request_sync(buf, method, params, timeout)
  expect(answers ~= nil, method .. " timed out")
  for _, answer in pairs(answers) do
    expect(answer.err == nil, method .. ": " .. vim.inspect(answer.err))
    return answer.result
  end
  error(method .. ": no answer")
end

local function main()
  local root = copy_network()
  local client = vim.lsp.start_client({
    name = "rezed-lsp",
    cmd = { server },
    root_dir = root,
    handlers = {
      ["textDocument/publishDiagnostics"] = function(_, result)
        published[result.uri] = result.diagnostics
      end,
    },
    on_exit = function(code)
      exit_code = code
    end,
  })
  expect(client ~= nil, "the client did not start")

  vim.cmd("edit " .. root .. "/QX1ABC.PAR")
  local hub = vim.api.nvim_get_current_buf()
  local hub_uri = vim.uri_from_bufnr(hub)
  vim.lsp.buf_attach_client(hub, client)

  local sysop = line_of(hub, "SYSOP 123456")
  local mode = line_of(hub, "MODE 1 1200 d")
  local fast = line_of(hub, "MODE 2 9600")
  local link = line_of(hub, "LINKS 1 qx2bcd")
  local no_channel = line_of(hub, "LINKS 3 qx4def")

  -- The compiler's error, at its line; a node that does not compile has no network checks.
  local first = wait_for(hub_uri, function(d) return #d > 0 end, "at all")
  expect(shown(first) == sysop .. ":6-12 parameter out of range", "first diagnostics:\n" .. shown(first))
  expect(first[1].severity == 1 and first[1].source == "rezed", "an error of rezed")

  -- Hover, completion and definition on the lines of the example.
  local hover = request(hub, "textDocument/hover", mode, 0)
  expect(hover and hover.contents.value:find("Here: MODE 1 1200 d: channel 1, 1200 baud, letter d (bit 12)", 1, true),
    "hover on MODE: " .. vim.inspect(hover))
  local letter = request(hub, "textDocument/hover", mode, 12)
  expect(letter and letter.contents.value:find("Mode letter d: sets bit 12", 1, true),
    "hover on d: " .. vim.inspect(letter))
  local items = request(hub, "textDocument/completion", link, 8)
  local labels = {}
  for _, item in ipairs(items) do
    table.insert(labels, item.label)
  end
  expect(vim.tbl_contains(labels, "QX2BCD") and vim.tbl_contains(labels, "QX1ABC-8") and
    not vim.tbl_contains(labels, "QX1ABC"), "completion of a call: " .. table.concat(labels, " "))
  local commands = request(hub, "textDocument/completion", 0, 0)
  expect(#commands == 13 and commands[1].label == "SYSOP", "completion of a command")
  local target = request(hub, "textDocument/definition", link, 9)
  expect(target and vim.uri_to_fname(target.uri) == root .. "/QX2BCD.PAR", "definition of qx2bcd: " .. vim.inspect(target))
  vim.cmd("split " .. root .. "/QX2BCD.PAR")
  local leaf = vim.api.nvim_get_current_buf()
  expect(target.range.start.line == line_of(leaf, "MYCALL qx2bcd 0 3") and
    target.range.start.character == 0 and target.range["end"].character == 17,
    "definition of qx2bcd: " .. vim.inspect(target))
  vim.cmd("close")

  -- The edit that mends the error: the network's findings come in its place.
  local rate = fast .. ":0-11 port 2 runs 9600 baud, but the far end of the link to QX3CDE " ..
    "runs 1200 baud on port 1 (" .. root .. "/QX3CDE.PAR:4)"
  local channel = no_channel .. ":0-14 link to QX4DEF on port 3, where this node defines no channel"
  vim.api.nvim_buf_set_lines(hub, sysop, sysop + 1, true, { "SYSOP 1234" })
  local mended = wait_for(hub_uri, function(d) return holds(d, rate) end, "after the edit")
  expect(holds(mended, channel) and not holds(mended, sysop .. ":6-12 parameter out of range"),
    "after the edit:\n" .. shown(mended))

  -- QX3CDE's channel goes to 9600 baud in its own buffer: the finding in QX1ABC goes.
  vim.cmd("edit " .. root .. "/QX3CDE.PAR")
  local far = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(far, client)
  wait_for(vim.uri_from_bufnr(far), function() return true end, "of the far node")
  local far_mode = line_of(far, "MODE 1 1200")
  vim.api.nvim_buf_set_lines(far, far_mode, far_mode + 1, true, { "MODE 1 9600" })
  local updated = wait_for(hub_uri, function(d) return not holds(d, rate) end,
    "after the far node's edit")
  expect(holds(updated, channel), "after the far node's edit:\n" .. shown(updated))

  -- shutdown and exit: the server ends with status 0.
  vim.lsp.stop_client(client)
  expect(vim.wait(timeout, function() return exit_code ~= nil end, 10), "the server did not end")
  expect(exit_code == 0, "the server ended with status " .. tostring(exit_code))
  vim.fn.delete(root, "rf")
end

local ok, problem = pcall(main)
if not ok then
  fail(tostring(problem))
else
  vim.cmd("qall!")
end
