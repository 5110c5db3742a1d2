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
    <message>
        <source>the rollback was not made</source>
        <extracomment>What failed is told after it.</extracomment>
        <translation>откат не создан</translation>
    </message>
    <message>
        <source>cannot restore {file}</source>
        <extracomment>{file}: the rollback archive. What failed is told after it.</extracomment>
        <translation>не удалось восстановить данные с отката {file}</translation>
    </message>
    <message>
        <source>cannot restore {file}: {detail}; the data-base files were not changed</source>
        <extracomment>{file}: the rollback archive.</extracomment>
        <translation>не удалось восстановить данные с отката {file}: {detail}; файлы данных не изменены</translation>
    </message>
    <message>
        <source>cannot restore the last rollback</source>
        <extracomment>What failed is told after it.</extracomment>
        <translation>не удалось вернуть последний откат</translation>
    </message>
    <message>
        <source>cannot restore the last rollback: {detail}; the data-base files were not changed</source>
        <translation>не удалось вернуть последний откат: {detail}; файлы данных не изменены</translation>
    </message>
    <message>
        <source>restoring {file}: {detail}; the data-base files it replaces were kept as {kept_file}</source>
        <extracomment>{file}: the rollback archive; {kept_file}: the new archive that holds the data-base files as they were before.</extracomment>
        <translation>восстановление данных с отката {file}: {detail}; прежние файлы данных сохранены в откате {kept_file}</translation>
    </message>
    <message>
        <source>no rollback archive was named; the data-base files were not changed</source>
        <translation>архив отката не указан; файлы данных не изменены</translation>
    </message>
    <message>
        <source>the rollback {file} was made and Backup.ini names it, but it may not survive a power failure: {detail}</source>
        <extracomment>{file}: the rollback archive that was made.</extracomment>
        <translation>откат {file} создан и записан в Backup.ini, но может не сохраниться при отключении питания: {detail}</translation>
    </message>
    <message>
        <source>the current data-base files could not be kept as a rollback first</source>
        <extracomment>Making the archive of the data-base files that a restore replaces. What failed is told after it.</extracomment>
        <translation>не удалось сначала сохранить текущие файлы данных в откат</translation>
    </message>
    <message>
        <source>its data base would not load</source>
        <extracomment>The data base held in the rollback archive. What is wrong is told after it.</extracomment>
        <translation>данные отката не загрузятся</translation>
    </message>
    <message>
        <source>a folder {file} appeared while the archive was written; it was left as it is</source>
        <extracomment>{file}: the name the new archive was to take.</extracomment>
        <translation>пока записывался архив, появилась папка {file}; она оставлена как есть</translation>
    </message>
    <message>
        <source>{file} appeared while the archive was written; it was left as it is</source>
        <extracomment>{file}: the name the new archive was to take.</extracomment>
        <translation>пока записывался архив, появился {file}; он оставлен как есть</translation>
    </message>
    <message>
        <source>{file} is a folder, not a file</source>
        <extracomment>{file}: a data-base file; the restore would replace it.</extracomment>
        <translation>{file} — папка, а не файл</translation>
    </message>
    <message>
        <source>{file} is a symbolic link, which a restore would replace by a plain file</source>
        <extracomment>{file}: a data-base file; the restore would replace it.</extracomment>
        <translation>{file} — символическая ссылка, а восстановление заменило бы её обычным файлом</translation>
    </message>
    <message>
        <source>it is a folder, not an archive</source>
        <extracomment>Said of the rollback archive chosen for a restore.</extracomment>
        <translation>это папка, а не архив</translation>
    </message>
    <message>
        <source>it is not a plain file, so it is no archive</source>
        <extracomment>Said of the rollback archive chosen for a restore: a named pipe, a device.</extracomment>
        <translation>это не обычный файл, а значит, не архив</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <extracomment>Said of the rollback archive chosen for a restore.</extracomment>
        <translation>такого файла нет</translation>
    </message>
    <message>
        <source>{file} is a symbolic link; rollback archives are written only into a real {file} folder of the game folder (replace the link by a folder)</source>
        <extracomment>{file}: the &quot;Backup&quot; folder, named twice.</extracomment>
        <translation>{file} — символическая ссылка; архивы отката записываются только в настоящую папку {file} в папке игры (замените ссылку папкой)</translation>
    </message>
    <message>
        <source>{file} is a file, so the folder of that name cannot be made</source>
        <extracomment>{file}: the &quot;Backup&quot; folder.</extracomment>
        <translation>{file} — файл, поэтому папку с таким именем создать нельзя</translation>
    </message>
    <message>
        <source>no rollback has been made yet: there is no {file}</source>
        <extracomment>{file}: Backup.ini.</extracomment>
        <translation>откат ещё не создавался: нет файла {file}</translation>
    </message>
    <message>
        <source>{file}: the first line is longer than {number} bytes, so it cannot name a rollback archive</source>
        <extracomment>{file}: Backup.ini.</extracomment>
        <translation>{file}: первая строка длиннее {number} байт, поэтому не может быть именем архива отката</translation>
    </message>
    <message>
        <source>{file}: the first line is empty, so it names no rollback archive</source>
        <extracomment>{file}: Backup.ini.</extracomment>
        <translation>{file}: первая строка пуста, поэтому архив отката в нём не указан</translation>
    </message>
    <message>
        <source>{file}: {size} bytes; an archive entry holds at most {number}</source>
        <extracomment>{file}: a data-base file being archived.</extracomment>
        <translation>{file}: размер в байтах — {size}, а запись архива вмещает не больше {number}</translation>
    </message>
    <message>
        <source>{file}: with {size} bytes the data-base files add up to more than the 4 GiB an archive can hold</source>
        <extracomment>{file}: a data-base file being archived.</extracomment>
        <translation>{file}: с ним (размер в байтах — {size}) файлы данных вместе больше 4 ГиБ, которые вмещает архив</translation>
    </message>
    <message>
        <source>{file}: the file became shorter while it was archived ({count} of {size} bytes)</source>
        <extracomment>{file}: a data-base file being archived; {count} bytes of it were read.</extracomment>
        <translation>{file}: файл стал короче, пока записывался в архив (прочитано байт: {count} из {size})</translation>
    </message>
    <message>
        <source>{file}: the file grew while it was archived</source>
        <extracomment>{file}: a data-base file being archived.</extracomment>
        <translation>{file}: файл вырос, пока записывался в архив</translation>
    </message>
    <message>
        <source>the archive ends before the entry of {file}</source>
        <extracomment>{file}: a data-base file held in the archive.</extracomment>
        <translation>архив кончается перед записью {file}</translation>
    </message>
    <message>
        <source>the archive ends inside the length of the entry of {file}</source>
        <extracomment>{file}: a data-base file held in the archive.</extracomment>
        <translation>архив кончается внутри длины записи {file}</translation>
    </message>
    <message>
        <source>the entry of {file} claims {size} bytes, more than an archive can hold</source>
        <extracomment>{file}: a data-base file held in the archive.</extracomment>
        <translation>запись {file} указывает размер в байтах {size}, а столько архив не вмещает</translation>
    </message>
    <message>
        <source>the archive ends after {count} of the {size} bytes of the entry of {file}</source>
        <extracomment>{file}: a data-base file held in the archive; {count} of its {size} bytes are there.</extracomment>
        <translation>архив кончается внутри записи {file}: байт в ней {count} из {size}</translation>
    </message>
    <message>
        <source>the archive file is empty</source>
        <translation>файл архива пуст</translation>
    </message>
    <message>
        <source>the archive is cut short: its compressed data stops after {size} bytes</source>
        <translation>архив обрезан: от сжатых данных осталось байт: {size}</translation>
    </message>
    <message>
        <source>the archive holds more than the four data-base files (content goes on after byte {number})</source>
        <translation>в архиве больше, чем четыре файла данных (содержимое продолжается после байта {number})</translation>
    </message>
    <message>
        <source>the archive has bytes after the end of its compressed data</source>
        <translation>в архиве есть байты после конца сжатых данных</translation>
    </message>
    <message>
        <source>not a rollback archive (its zlib stream needs a preset dictionary)</source>
        <translation>это не архив отката (его сжатый поток требует заданного заранее словаря)</translation>
    </message>
    <message>
        <source>not a rollback archive ({detail})</source>
        <extracomment>{detail}: what the decompressor found wrong.</extracomment>
        <translation>это не архив отката ({detail})</translation>
    </message>
    <message>
        <source>the archive is damaged ({detail})</source>
        <extracomment>{detail}: what the decompressor found wrong.</extracomment>
        <translation>архив повреждён ({detail})</translation>
    </message>
    <message>
        <source>the archive cannot be unpacked ({detail})</source>
        <extracomment>{detail}: what the decompressor found wrong.</extracomment>
        <translation>архив не распаковывается ({detail})</translation>
    </message>
    <message>
        <source>out of memory while unpacking the archive</source>
        <translation>не хватило памяти для распаковки архива</translation>
    </message>
    <message>
        <source>cannot start the decompressor: {detail}</source>
        <extracomment>{detail}: the compression library&apos;s reason.</extracomment>
        <translation>не удалось начать распаковку: {detail}</translation>
    </message>
    <message>
        <source>cannot start the compressor: {detail}</source>
        <extracomment>{detail}: the compression library&apos;s reason.</extracomment>
        <translation>не удалось начать сжатие: {detail}</translation>
    </message>
    <message>
        <source>the compressor failed: {detail}</source>
        <extracomment>{detail}: the compression library&apos;s reason.</extracomment>
        <translation>сжатие не удалось: {detail}</translation>
    </message>
    <message>
        <source>the compressor stopped before the end</source>
        <translation>сжатие остановилось, не дойдя до конца данных</translation>
    </message>
    <message>
        <source>write to a finished or failed archive</source>
        <extracomment>A fault of the program: an archive written to after it was finished.</extracomment>
        <translation>запись в законченный или сбойный архив</translation>
    </message>
    <message>
        <source>the archive was finished already, or failed</source>
        <extracomment>A fault of the program: an archive finished twice.</extracomment>
        <translation>архив уже закончен или дал сбой</translation>
    </message>
    <message>
        <source>read from a closed archive</source>
        <extracomment>A fault of the program: an archive read after it was closed.</extracomment>
        <translation>чтение из закрытого архива</translation>
    </message>
    <message>
        <source>incorrect header check</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверная контрольная сумма заголовка</translation>
    </message>
    <message>
        <source>unknown compression method</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неизвестный способ сжатия</translation>
    </message>
    <message>
        <source>invalid window size</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный размер окна</translation>
    </message>
    <message>
        <source>unknown header flags set</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>в заголовке неизвестные флаги</translation>
    </message>
    <message>
        <source>header crc mismatch</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>контрольная сумма заголовка не совпадает</translation>
    </message>
    <message>
        <source>invalid block type</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный тип блока</translation>
    </message>
    <message>
        <source>invalid stored block lengths</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверная длина несжатого блока</translation>
    </message>
    <message>
        <source>too many length or distance symbols</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>слишком много символов длины или расстояния</translation>
    </message>
    <message>
        <source>invalid code lengths set</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный набор длин кодов</translation>
    </message>
    <message>
        <source>invalid bit length repeat</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный повтор длины кода</translation>
    </message>
    <message>
        <source>invalid code -- missing end-of-block</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный код: нет конца блока</translation>
    </message>
    <message>
        <source>invalid literal/lengths set</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный набор кодов литералов и длин</translation>
    </message>
    <message>
        <source>invalid distances set</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный набор кодов расстояний</translation>
    </message>
    <message>
        <source>invalid literal/length code</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный код литерала или длины</translation>
    </message>
    <message>
        <source>invalid distance code</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверный код расстояния</translation>
    </message>
    <message>
        <source>invalid distance too far back</source>
        <extracomment>The compression library&apos;s reason for a stream it cannot unpack.</extracomment>
        <translation>неверное расстояние: слишком далеко назад</translation>
    </message>
    <message>
        <source>incorrect data check</source>
        <extracomment>The compression library&apos;s reason: the checksum at the end does not match the content.</extracomment>
        <translation>контрольная сумма данных не совпадает</translation>
    </message>
    <message>
        <source>incorrect length check</source>
        <extracomment>The compression library&apos;s reason: the length at the end does not match the content.</extracomment>
        <translation>длина данных не совпадает с записанной</translation>
    </message>
    <message>
        <source>need dictionary</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>нужен словарь</translation>
    </message>
    <message>
        <source>file error</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>ошибка файла</translation>
    </message>
    <message>
        <source>stream error</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>ошибка потока</translation>
    </message>
    <message>
        <source>data error</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>ошибка данных</translation>
    </message>
    <message>
        <source>insufficient memory</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>buffer error</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>ошибка буфера</translation>
    </message>
    <message>
        <source>incompatible version</source>
        <extracomment>The compression library&apos;s reason.</extracomment>
        <translation>несовместимая версия</translation>
    </message>
    <message>
        <source>zlib error {number}</source>
        <extracomment>The compression library&apos;s reason when it gives no words of its own.</extracomment>
        <translation>ошибка сжатия {number}</translation>
    </message>
</context>
</TS>
