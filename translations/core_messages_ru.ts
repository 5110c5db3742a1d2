<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CoreMessage</name>
    <message>
        <source>{context}: {detail}</source>
        <extracomment>What was being done, then why it failed.</extracomment>
        <translation>{context}: {detail}</translation>
    </message>
    <message>
        <source>{file}: not a file</source>
        <translation>{file}: это не файл</translation>
    </message>
</context>
</TS>
