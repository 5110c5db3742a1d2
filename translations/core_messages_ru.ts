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
    <message>
        <source>cannot copy {count} bytes from {from_size} bytes into {to_size} bytes</source>
        <extracomment>A copy between two pieces of memory that would not fit; {count}, {from_size} and {to_size} are numbers of bytes.</extracomment>
        <translation>нельзя скопировать {count} Б из {from_size} Б в {to_size} Б</translation>
    </message>
    <message>
        <source>no data base is loaded</source>
        <translation>база данных не загружена</translation>
    </message>
    <message>
        <source>there is no record {record}: the data base has {count} objects</source>
        <translation>записи {record} нет: объектов в базе данных: {count}</translation>
    </message>
    <message>
        <source>{file}: record {record} {name}</source>
        <extracomment>Where a failure is: &quot;db.dat: record 17 &quot;Лазер&quot;&quot;.</extracomment>
        <translation>{file}: запись {record} {name}</translation>
    </message>
    <message>
        <source>{file}</source>
        <extracomment>Where a failure is: a data-base file alone.</extracomment>
        <translation>{file}</translation>
    </message>
    <message>
        <source>quest.dat: the text record of {name}</source>
        <extracomment>Where a failure is: the text record (in quest.dat) of the object named {name}.</extracomment>
        <translation>quest.dat: текстовая запись объекта {name}</translation>
    </message>
    <message>
        <source>the text record {name} has no field for a game name</source>
        <translation>в текстовой записи {name} нет поля для игрового имени</translation>
    </message>
    <message>
        <source>the index holds as many records as it can</source>
        <translation>в индексе уже столько записей, сколько он может вместить</translation>
    </message>
    <message>
        <source>a name cannot be empty</source>
        <translation>имя не может быть пустым</translation>
    </message>
    <message>
        <source>{name} is {size} bytes long in Windows-1251; a name holds at most {limit}</source>
        <extracomment>{size} is the name&apos;s length in bytes, {limit} the most a name holds (32).</extracomment>
        <translation>имя {name} слишком длинное (байтов в Windows-1251: {size}); в имени помещается не больше {limit} байт</translation>
    </message>
    <message>
        <source>a name cannot hold the control character {character} (no byte from 00 to 1F, nor 7F)</source>
        <extracomment>{character} is the character&apos;s code, as &quot;U+001F&quot;.</extracomment>
        <translation>имя не может содержать управляющий символ {character} (байты с 0 по 31 и 127 недопустимы)</translation>
    </message>
    <message>
        <source>the name {name} is taken by record {record}</source>
        <translation>имя {name} уже занято записью {record}</translation>
    </message>
    <message>
        <source>the name {name} is taken by text record {record}</source>
        <translation>имя {name} уже занято текстовой записью {record}</translation>
    </message>
    <message>
        <source>record {record} {name} has no text record, so it has no game name</source>
        <translation>у записи {record} {name} нет текстовой записи, поэтому нет и игрового имени</translation>
    </message>
    <message>
        <source>a game name cannot hold the character U+0000</source>
        <translation>игровое имя не может содержать символ с кодом 0</translation>
    </message>
    <message>
        <source>the object&apos;s lines ({count}) do not belong to its fields ({fields}): show the object again</source>
        <extracomment>The object&apos;s lines in the window no longer match the fields it was shown with.</extracomment>
        <translation>строки объекта ({count}) не соответствуют его полям ({fields}): покажите объект заново</translation>
    </message>
    <message>
        <source>there is no line {line}: the object has {count} lines</source>
        <translation>строки {line} нет: строк у объекта: {count}</translation>
    </message>
    <message>
        <source>a line cannot go before line {line}: the object has {count} lines</source>
        <translation>строку нельзя вставить перед строкой {line}: строк у объекта: {count}</translation>
    </message>
    <message>
        <source>there is no field {number} in the dictionary, which describes {count} fields</source>
        <extracomment>{number} is a field&apos;s number in the dictionary.</extracomment>
        <translation>поля {number} в словаре нет: полей в словаре: {count}</translation>
    </message>
    <message>
        <source>the field {name} has the value type {number}, of which no value can be written</source>
        <extracomment>{number} is the dictionary&apos;s code of the field&apos;s value type.</extracomment>
        <translation>у поля {name} тип значения {number}, а значение такого типа записать нельзя</translation>
    </message>
    <message>
        <source>{condition} is not a condition: FIELD OP VALUE, with OP one of = != &lt; &lt;= &gt; &gt;= ~</source>
        <extracomment>A search condition, as &quot;Урон &gt;= 10&quot;, that has no operator.</extracomment>
        <translation>{condition} — не условие: нужно ПОЛЕ ЗНАК ЗНАЧЕНИЕ, где ЗНАК — одно из = != &lt; &lt;= &gt; &gt;= ~</translation>
    </message>
    <message>
        <source>{condition}: &quot;!&quot; stands only in &quot;!=&quot;</source>
        <translation>{condition}: знак «!» бывает только в «!=»</translation>
    </message>
    <message>
        <source>{condition} names no field before its operator</source>
        <translation>в условии {condition} нет поля перед знаком сравнения</translation>
    </message>
    <message>
        <source>the dictionary has fields named {name} of different value types, so a condition cannot compare them</source>
        <translation>в словаре есть поля с именем {name} разных типов значений, поэтому условие не может их сравнить</translation>
    </message>
    <message>
        <source>the dictionary has no field named {name}</source>
        <translation>в словаре нет поля с именем {name}</translation>
    </message>
    <message>
        <source>the field {name} holds texts, which compare only by =, != and ~</source>
        <translation>поле {name} содержит тексты, а они сравниваются только знаками =, != и ~</translation>
    </message>
    <message>
        <source>{value} is not a whole number, and the field {name} holds integers</source>
        <translation>{value} — не целое число, а поле {name} содержит целые числа</translation>
    </message>
    <message>
        <source>{value} is negative, but the field {name} holds integers that are shown and compared unsigned, from 0 to 4294967295 ({value} would stand for {number})</source>
        <extracomment>{number} is the unsigned number of the negative value&apos;s bits.</extracomment>
        <translation>{value} — отрицательное число, а поле {name} содержит целые числа, которые показываются и сравниваются без знака, от 0 до 4294967295 ({value} означало бы {number})</translation>
    </message>
    <message>
        <source>{value} is not a number, and the field {name} holds floats</source>
        <translation>{value} — не число, а поле {name} содержит дробные числа</translation>
    </message>
    <message>
        <source>the field {name} has value type {number}, which has no value form to compare</source>
        <extracomment>{number} is the dictionary&apos;s code of the field&apos;s value type.</extracomment>
        <translation>у поля {name} тип значения {number}, а значения такого типа сравнивать нельзя</translation>
    </message>
    <message>
        <source>the field {name} holds integers; ~ looks for a part of a text</source>
        <translation>поле {name} содержит целые числа, а знак ~ ищет часть текста</translation>
    </message>
    <message>
        <source>the field {name} holds floats; ~ looks for a part of a text</source>
        <translation>поле {name} содержит дробные числа, а знак ~ ищет часть текста</translation>
    </message>
    <message>
        <source>its lines ({count}) do not belong to its fields ({fields}); the object was not written</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>строки объекта ({count}) не соответствуют его полям ({fields}); объект не записан</translation>
    </message>
    <message>
        <source>its text record is no longer the one it was shown with; show it again before writing it</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>текстовая запись объекта уже не та, с которой он был показан; покажите объект заново, прежде чем записывать его</translation>
    </message>
    <message>
        <source>its text record {record} is not in quest.ind</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>текстовой записи объекта {record} нет в quest.ind</translation>
    </message>
    <message>
        <source>no data base was read</source>
        <translation>база данных не прочитана</translation>
    </message>
    <message>
        <source>nothing was read</source>
        <translation>ничего не прочитано</translation>
    </message>
    <message>
        <source>nothing was written</source>
        <extracomment>What did not happen, before why.</extracomment>
        <translation>ничего не записано</translation>
    </message>
    <message>
        <source>the data base was saved, but loading it again failed, so what is in memory no longer matches the files; load the data base again</source>
        <translation>база данных сохранена, но снова загрузить её не удалось, и данные в памяти больше не совпадают с файлами; загрузите базу данных заново</translation>
    </message>
    <message>
        <source>the data base in memory was saved by itself and its index now names the saved files, not its own data; load the data base again</source>
        <translation>база данных в памяти сохранена сама по себе, и её индекс теперь указывает на сохранённые файлы, а не на её собственные данные; загрузите базу данных заново</translation>
    </message>
    <message>
        <source>the data base was read without the links from objects to their text records, so no object can be shown</source>
        <translation>база данных прочитана без связей объектов с их текстовыми записями, поэтому показать объект нельзя</translation>
    </message>
    <message>
        <source>the data base was saved, but loading it again failed: {detail}</source>
        <translation>база данных сохранена, но снова загрузить её не удалось: {detail}</translation>
    </message>
    <message>
        <source>the data base to save is not of this session&apos;s folder</source>
        <translation>сохраняемая база данных не из папки этого сеанса</translation>
    </message>
    <message>
        <source>the new records do not fit {file}: nothing was written</source>
        <translation>новые записи не помещаются в {file}: ничего не записано</translation>
    </message>
</context>
</TS>
