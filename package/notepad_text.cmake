# Writes the UTF-8 text INPUT to OUTPUT as Notepad shows it on every Windows
# version: a UTF-8 byte-order mark first (without one, older Notepads read
# the text in the system's code page) and CRLF line ends.
#
#   cmake -DINPUT=guide.md -DOUTPUT=guide.txt -P notepad_text.cmake
file(READ "${INPUT}" text)
string(ASCII 239 187 191 bom)
string(FIND "${text}" "${bom}" at)
if(at EQUAL 0)
  string(SUBSTRING "${text}" 3 -1 text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${bom}${text}")
