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
    <message>
        <source>no such file or folder</source>
        <extracomment>The reasons the system gives for a failure; each fills the {detail} of a sentence that says what failed (&quot;db.dat: cannot open: {detail}&quot;).</extracomment>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>доступ запрещён</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>действие не разрешено</translation>
    </message>
    <message>
        <source>no space left on the disk</source>
        <translation>на диске не осталось места</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>дисковая квота исчерпана</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>это не папка</translation>
    </message>
    <message>
        <source>too many links</source>
        <translation>слишком много ссылок</translation>
    </message>
    <message>
        <source>too many symbolic links on the way (a loop?)</source>
        <translation>на пути слишком много символических ссылок (возможно, они замкнуты в кольцо)</translation>
    </message>
    <message>
        <source>file name too long</source>
        <translation>слишком длинное имя файла</translation>
    </message>
    <message>
        <source>file too large</source>
        <translation>файл слишком велик</translation>
    </message>
    <message>
        <source>device or resource busy</source>
        <translation>устройство или ресурс заняты</translation>
    </message>
    <message>
        <source>the file is in use by a running program</source>
        <translation>файл занят запущенной программой</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>a file or folder of that name exists</source>
        <translation>файл или папка с таким именем уже есть</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>папка не пуста</translation>
    </message>
    <message>
        <source>the two names are on different file systems</source>
        <translation>имена находятся на разных файловых системах</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>invalid argument</source>
        <translation>недопустимый аргумент</translation>
    </message>
    <message>
        <source>resource temporarily unavailable</source>
        <translation>ресурс временно недоступен</translation>
    </message>
    <message>
        <source>no such device</source>
        <translation>нет такого устройства</translation>
    </message>
    <message>
        <source>the program reading the output has ended</source>
        <extracomment>Writing to a program&apos;s input after that program has ended.</extracomment>
        <translation>программа, читавшая вывод, завершилась</translation>
    </message>
    <message>
        <source>no locks available</source>
        <translation>блокировки недоступны</translation>
    </message>
    <message>
        <source>operation not supported</source>
        <translation>действие не поддерживается</translation>
    </message>
    <message>
        <source>stale file handle</source>
        <extracomment>A file on a network folder that the server no longer knows.</extracomment>
        <translation>файл больше не доступен на сервере</translation>
    </message>
    <message>
        <source>system error {number}</source>
        <extracomment>A reason of the system that this program has no sentence for; {number} is its errno value.</extracomment>
        <translation>системная ошибка {number}</translation>
    </message>
    <message>
        <source>{file}: cannot open: {detail}</source>
        <extracomment>What failed on a file or a folder, then the system&apos;s reason.</extracomment>
        <translation>{file}: не удаётся открыть: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot read: {detail}</source>
        <translation>{file}: не удаётся прочитать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot write: {detail}</source>
        <translation>{file}: не удаётся записать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot flush to disk: {detail}</source>
        <translation>{file}: не удаётся сбросить на диск: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot close: {detail}</source>
        <translation>{file}: не удаётся закрыть: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot create: {detail}</source>
        <translation>{file}: не удаётся создать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot create folder: {detail}</source>
        <translation>{file}: не удаётся создать папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set permissions: {detail}</source>
        <translation>{file}: не удаётся задать права доступа: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set owner: {detail}</source>
        <translation>{file}: не удаётся задать владельца: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set group: {detail}</source>
        <translation>{file}: не удаётся задать группу: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot rename to {target}: {detail}</source>
        <extracomment>{target} is the name the file was to take.</extracomment>
        <translation>{file}: не удаётся переименовать в {target}: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot delete: {detail}</source>
        <translation>{file}: не удаётся удалить: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot open folder: {detail}</source>
        <translation>{file}: не удаётся открыть папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot flush folder: {detail}</source>
        <translation>{file}: не удаётся сбросить папку на диск: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot list folder: {detail}</source>
        <translation>{file}: не удаётся прочитать содержимое папки: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot lock folder: {detail}</source>
        <translation>{file}: не удаётся заблокировать папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: write after close</source>
        <translation>{file}: запись после закрытия файла</translation>
    </message>
    <message>
        <source>{file}: cannot read that far into the file</source>
        <translation>{file}: нельзя читать так далеко от начала файла</translation>
    </message>
    <message>
        <source>{file}: {size} bytes, more than the {number} this program can hold</source>
        <extracomment>{size} is the file&apos;s length in bytes, {number} the most this program reads.</extracomment>
        <translation>{file}: размер в байтах {size}, больше предела этой программы ({number})</translation>
    </message>
    <message>
        <source>{file}: the file became shorter while it was read</source>
        <translation>{file}: файл стал короче, пока его читали</translation>
    </message>
    <message>
        <source>{file}: the folder is locked for reading only, so it cannot be changed within the same operation</source>
        <translation>{file}: папка заблокирована только для чтения, поэтому в этом же действии её нельзя изменить</translation>
    </message>
    <message>
        <source>the data base is being changed by another program; nothing was changed (try again when it has finished)</source>
        <extracomment>Another program (the game, dbtool, another window) holds the folder.</extracomment>
        <translation>базу данных изменяет другая программа; ничего не изменено (повторите, когда она закончит)</translation>
    </message>
    <message>
        <source>the data base is being changed by another program (try again when it has finished)</source>
        <extracomment>The same, for a command that only reads.</extracomment>
        <translation>базу данных изменяет другая программа (повторите, когда она закончит)</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8 (at byte {number})</source>
        <translation>в тексте ошибка кодировки Юникода (в байте {number})</translation>
    </message>
    <message>
        <source>{text} cannot be written in Windows-1251 (&quot;{character}&quot;, {code}, has no place in that code page)</source>
        <extracomment>{text} is the text in quotes, {character} the character that has no byte, {code} its Unicode number (U+20AC).</extracomment>
        <translation>{text} нельзя записать в Windows-1251 (символу &quot;{character}&quot;, {code}, нет места в этой кодовой странице)</translation>
    </message>
    <message>
        <source>{text} cannot be written in Windows-1251</source>
        <translation>{text} нельзя записать в Windows-1251</translation>
    </message>
    <message>
        <source>&quot;{text}...&quot; ({size} bytes)</source>
        <extracomment>A long text that a message shows only the start of; {size} is its whole length in bytes.</extracomment>
        <translation>&quot;{text}...&quot; (длина в байтах: {size})</translation>
    </message>
    <message>
        <source>{file}: the record of an interrupted save is damaged; the data-base files were left as they are (remove {file} to open them anyway)</source>
        <extracomment>A save that was cut short keeps its record (the journal, {file}) and its new files beside the data-base files until it is finished.</extracomment>
        <translation>{file}: запись о прерванном сохранении повреждена; файлы базы данных оставлены как есть (удалите {file}, чтобы всё же открыть их)</translation>
    </message>
    <message>
        <source>{file}: a symbolic link stands where the interrupted save left its new file; the data-base files were left as they are (remove {file} to open them)</source>
        <translation>{file}: на месте нового файла прерванного сохранения стоит символическая ссылка; файлы базы данных оставлены как есть (удалите {file}, чтобы открыть их)</translation>
    </message>
    <message>
        <source>{file}: holds {size} bytes where the interrupted save wrote {count}; the data-base files were left as they are</source>
        <extracomment>{size} is what the file holds, {count} what the save wrote, in bytes.</extracomment>
        <translation>{file}: размер в байтах {size}, а прерванное сохранение записало {count}; файлы базы данных оставлены как есть</translation>
    </message>
    <message>
        <source>{file}: a symbolic link stands where an interrupted save keeps its record; the data-base files were left as they are (remove {file} to open them)</source>
        <translation>{file}: на месте записи о прерванном сохранении стоит символическая ссылка; файлы базы данных оставлены как есть (удалите {file}, чтобы открыть их)</translation>
    </message>
    <message>
        <source>{file} is a symbolic link; {refusal}, since the link would become a plain file (put a copy of the file it leads to in its place to go on)</source>
        <extracomment>{refusal} says what was not done (&quot;the data base was not saved&quot;).</extracomment>
        <translation>{file} — символическая ссылка; {refusal}, так как ссылка стала бы обычным файлом (чтобы продолжить, поставьте на её место копию файла, на который она указывает)</translation>
    </message>
    <message>
        <source>nothing was replaced</source>
        <translation>ничего не заменено</translation>
    </message>
    <message>
        <source>{detail} (the new files were kept and are put in place when the data base is next opened)</source>
        <extracomment>{detail} is why the last steps of a save failed after it was decided.</extracomment>
        <translation>{detail} (новые файлы сохранены и будут поставлены на место при следующем открытии базы данных)</translation>
    </message>
    <message>
        <source>{file} now belongs to user {user} instead of user {owner} (only root may give a file to another user)</source>
        <extracomment>A note after a save or a restore; {user} and {owner} are numbers of users: who owns the file now, and who owned the file it replaced.</extracomment>
        <translation>{file} теперь принадлежит пользователю {user}, а не пользователю {owner} (передать файл другому пользователю может только суперпользователь)</translation>
    </message>
    <message>
        <source>{file}: the file ended early; it was {size} bytes when reading began</source>
        <extracomment>An index file (db.ind, quest.ind) lists the records of its data file.</extracomment>
        <translation>{file}: файл закончился раньше времени; в начале чтения его размер в байтах был {size}</translation>
    </message>
    <message>
        <source>{file}: {size} bytes, too short to hold the number of records</source>
        <translation>{file}: размер в байтах {size} — слишком мало даже для числа записей</translation>
    </message>
    <message>
        <source>{file}: count {count} but only {number} records in the file</source>
        <translation>{file}: записей по счётчику {count}, а в файле их только {number}</translation>
    </message>
    <message>
        <source>{file}: record {record} {name} names bytes {from} to {to} of {data_file}, which holds only {size} bytes</source>
        <extracomment>{name} is the record&apos;s name in quotes; bytes {from} to {to} of the data file {data_file}, which holds {size} bytes.</extracomment>
        <translation>{file}: запись {record} {name} указывает на байты с {from} по {to} файла {data_file}, а в нём байтов только {size}</translation>
    </message>
    <message>
        <source>{detail}; Options.ini chooses the field dictionary, so the data base cannot be read without it</source>
        <translation>{detail}; Options.ini выбирает словарь полей, поэтому без него базу данных прочитать нельзя</translation>
    </message>
    <message>
        <source>{file}: the field dictionary is a file of the data base itself ({data_file}), and a save would overwrite it</source>
        <extracomment>{data_file} is the file of the data base that Options.ini names.</extracomment>
        <translation>{file}: словарь полей — это файл самой базы данных ({data_file}), и сохранение перезаписало бы его</translation>
    </message>
    <message>
        <source>a save was interrupted here, and what it left cannot be read as finished</source>
        <translation>здесь было прервано сохранение, и оставшееся от него нельзя прочитать как законченное</translation>
    </message>
    <message>
        <source>a save that was cut short has to be finished first</source>
        <translation>сначала нужно завершить прерванное сохранение</translation>
    </message>
    <message>
        <source>{file}: too short for a field dictionary ({size} bytes)</source>
        <translation>{file}: слишком короткий для словаря полей (длина в байтах: {size})</translation>
    </message>
    <message>
        <source>{file}: the dictionary names {count} fields, more than this program can hold</source>
        <translation>{file}: полей в словаре: {count} — больше, чем может вместить эта программа</translation>
    </message>
    <message>
        <source>{file}: the dictionary names {count} fields after {number} leading entries, but the file ends after {found} of them</source>
        <extracomment>{number} leading entries come before the {count} fields; {found} fields are in the file.</extracomment>
        <translation>{file}: полей в словаре: {count} после начальных записей ({number}), но файл кончается после поля номер {found}</translation>
    </message>
    <message>
        <source>field {number} of the record at offset {offset} runs past the end of the file</source>
        <extracomment>{number} counts the fields of the record from 0; {offset} is where the record starts in its file.</extracomment>
        <translation>поле {number} записи по смещению {offset} выходит за конец файла</translation>
    </message>
    <message>
        <source>field {number} of the record at offset {offset} is {size} bytes long and runs past the end of the file</source>
        <translation>поле {number} записи по смещению {offset} (длина в байтах: {size}) выходит за конец файла</translation>
    </message>
    <message>
        <source>record at offset {offset} has too many fields</source>
        <translation>в записи по смещению {offset} слишком много полей</translation>
    </message>
    <message>
        <source>the record does not fit: the file would grow past 4 GiB</source>
        <translation>запись не помещается: файл стал бы больше 4 ГиБ</translation>
    </message>
    <message>
        <source>{file}: the index in memory holds fewer records than its count</source>
        <translation>{file}: в индексе в памяти меньше записей, чем указывает его счётчик</translation>
    </message>
    <message>
        <source>{file}: record {record} lies outside the data in memory; nothing was saved</source>
        <translation>{file}: запись {record} лежит вне данных в памяти; ничего не сохранено</translation>
    </message>
    <message>
        <source>{file}: the records add up to more than 4 GiB; nothing was saved</source>
        <translation>{file}: записи вместе занимают больше 4 ГиБ; ничего не сохранено</translation>
    </message>
    <message>
        <source>no data base is loaded, so there is nothing to save</source>
        <translation>база данных не загружена, сохранять нечего</translation>
    </message>
    <message>
        <source>the data base in memory was saved already and its index names the saved files, not its own data; it must be loaded again before it is saved</source>
        <translation>база данных в памяти уже сохранена, и её индекс указывает на сохранённые файлы, а не на её собственные данные; перед сохранением её нужно загрузить заново</translation>
    </message>
    <message>
        <source>the data base was not saved</source>
        <translation>база данных не сохранена</translation>
    </message>
    <message>
        <source>object &quot;{name}&quot;</source>
        <extracomment>A record of a patch: an object (of db.ind), named in quotes.</extracomment>
        <translation>объект &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>object &quot;{name}&quot;, place {number}</source>
        <extracomment>An object of a patch that is one of several of its name, by its place among them (from 0).</extracomment>
        <translation>объект &quot;{name}&quot;, место {number}</translation>
    </message>
    <message>
        <source>text &quot;{name}&quot;</source>
        <extracomment>A record of a patch: a text record (of quest.ind) of the game&apos;s texts.</extracomment>
        <translation>текст &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>text &quot;{name}&quot;, place {number}</source>
        <translation>текст &quot;{name}&quot;, место {number}</translation>
    </message>
    <message>
        <source>{value}</source>
        <extracomment>A field&apos;s name or a value as the data base or the patch holds it, shown as it is.</extracomment>
        <translation>{value}</translation>
    </message>
    <message>
        <source>game name</source>
        <extracomment>The field of a text record that holds the object&apos;s name in the game.</extracomment>
        <translation>игровое имя</translation>
    </message>
    <message>
        <source>game description</source>
        <extracomment>The field of a text record that holds the object&apos;s description in the game.</extracomment>
        <translation>игровое описание</translation>
    </message>
    <message>
        <source>added</source>
        <extracomment>What a patch did to a record (shown after the record, an object or a text): added it.</extracomment>
        <translation>добавлен</translation>
    </message>
    <message>
        <source>removed</source>
        <extracomment>What a patch did to a record (an object or a text): removed it.</extracomment>
        <translation>удалён</translation>
    </message>
    <message>
        <source>replaced by the patch&apos;s record</source>
        <extracomment>A record of this data base whose name and place the patch&apos;s new record took (a conflict settled for the patch).</extracomment>
        <translation>заменён записью патча</translation>
    </message>
    <message>
        <source>renamed to &quot;{name}&quot;</source>
        <translation>переименован в &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>category: {before} -&gt; {after}</source>
        <extracomment>The record&apos;s category changed from one number to another.</extracomment>
        <translation>категория: {before} -&gt; {after}</translation>
    </message>
    <message>
        <source>its bytes replaced</source>
        <extracomment>The record, which is not whole fields, took the patch&apos;s bytes.</extracomment>
        <translation>его байты заменены</translation>
    </message>
    <message>
        <source>{field}: {before} -&gt; {after}</source>
        <extracomment>A field line&apos;s value changed: the field, the value before, the value after.</extracomment>
        <translation>{field}: {before} -&gt; {after}</translation>
    </message>
    <message>
        <source>- {field}: {value}</source>
        <extracomment>A field line removed, with its value.</extracomment>
        <translation>- {field}: {value}</translation>
    </message>
    <message>
        <source>+ {field}: {value}</source>
        <extracomment>A field line added, with its value.</extracomment>
        <translation>+ {field}: {value}</translation>
    </message>
    <message>
        <source>the record</source>
        <extracomment>In a conflict of a patch: what of the record conflicts.</extracomment>
        <translation>запись</translation>
    </message>
    <message>
        <source>its name</source>
        <translation>имя записи</translation>
    </message>
    <message>
        <source>the record&apos;s bytes</source>
        <translation>байты записи</translation>
    </message>
    <message>
        <source>(none)</source>
        <extracomment>In a conflict of a patch: no value, no line or no record on that side.</extracomment>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>a new record</source>
        <extracomment>In a conflict of a patch: what the patch adds.</extracomment>
        <translation>новая запись</translation>
    </message>
    <message>
        <source>a different record of that name</source>
        <extracomment>In a conflict of a patch: what this data base holds where the patch adds a record.</extracomment>
        <translation>другая запись с этим именем</translation>
    </message>
    <message>
        <source>as the patch had it</source>
        <extracomment>In a conflict of a patch: the record as the patch saw it before.</extracomment>
        <translation>как было в патче</translation>
    </message>
    <message>
        <source>(removed)</source>
        <extracomment>In a conflict of a patch: what the patch makes of the record.</extracomment>
        <translation>(удалена)</translation>
    </message>
    <message>
        <source>changed since</source>
        <extracomment>In a conflict of a patch: this data base&apos;s record differs from what the patch saw.</extracomment>
        <translation>изменена с тех пор</translation>
    </message>
    <message>
        <source>there</source>
        <extracomment>In a conflict of a patch: the record the patch changes was there, and the patch changed it.</extracomment>
        <translation>есть</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>изменена</translation>
    </message>
    <message>
        <source>(no such record)</source>
        <extracomment>In a conflict of a patch: this data base has no record the patch changes.</extracomment>
        <translation>(нет такой записи)</translation>
    </message>
    <message>
        <source>whole fields</source>
        <extracomment>In a conflict of a patch: the patch changes lines of a record made of whole fields, and this data base&apos;s record is not whole fields.</extracomment>
        <translation>из целых полей</translation>
    </message>
    <message>
        <source>changed lines</source>
        <translation>изменённые строки</translation>
    </message>
    <message>
        <source>not whole fields</source>
        <translation>не из целых полей</translation>
    </message>
    <message>
        <source>as the patch had them</source>
        <extracomment>In a conflict of a patch: the record&apos;s bytes as the patch saw them before, and the patch&apos;s bytes.</extracomment>
        <translation>как было в патче</translation>
    </message>
    <message>
        <source>the patch&apos;s</source>
        <translation>байты патча</translation>
    </message>
    <message>
        <source>the patch gives {field} of {record} the value &quot;{value}&quot;, which is not a number</source>
        <extracomment>{field} is a field&apos;s name, {record} a record of the patch (&quot;object &quot;Laser&quot;&quot;).</extracomment>
        <translation>патч задаёт полю {field} ({record}) значение &quot;{value}&quot;, а это не число</translation>
    </message>
    <message>
        <source>the patch gives {field} of {record} a value without its bytes, which the window cannot store</source>
        <translation>патч задаёт полю {field} ({record}) значение без его байтов, а такое значение окно сохранить не может</translation>
    </message>
    <message>
        <source>line {line}, column {column}: {detail}</source>
        <extracomment>Where a line of a JSON Lines file (a patch) is wrong; columns count bytes.</extracomment>
        <translation>строка {line}, столбец {column}: {detail}</translation>
    </message>
    <message>
        <source>line {line}, column {column} (at the end of the file): {detail}</source>
        <extracomment>The same for the file&apos;s last line, which has no line feed, as in a file cut short.</extracomment>
        <translation>строка {line}, столбец {column} (в конце файла): {detail}</translation>
    </message>
    <message>
        <source>the byte {byte}, a control character, cannot stand in JSON text</source>
        <extracomment>{byte} is the byte in hex (&quot;0x1B&quot;).</extracomment>
        <translation>байт {byte} — управляющий символ, в этом тексте его быть не может</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8 here</source>
        <translation>здесь текст не в Юникоде</translation>
    </message>
    <message>
        <source>the line is longer than this computer&apos;s memory can hold ({size} bytes read of it)</source>
        <translation>строка длиннее, чем может вместить память этого компьютера (прочитано байтов: {size})</translation>
    </message>
    <message>
        <source>the line is not one JSON value</source>
        <translation>строка не читается как одно значение</translation>
    </message>
    <message>
        <source>expected an object: each line is one JSON object</source>
        <translation>ожидался объект: каждая строка — один объект в фигурных скобках</translation>
    </message>
    <message>
        <source>the file is empty: it is not a patch</source>
        <translation>файл пуст: это не патч</translation>
    </message>
    <message>
        <source>the file is not a patch: its first line is not {shape}</source>
        <extracomment>{shape} is the first line a patch file has, written in JSON.</extracomment>
        <translation>файл — не патч: его первая строка не {shape}</translation>
    </message>
    <message>
        <source>this dbtool reads patches of version {number} only</source>
        <extracomment>The patch file is of a later version than this program reads.</extracomment>
        <translation>читаются только патчи версии {number}</translation>
    </message>
    <message>
        <source>nothing may follow the end line</source>
        <translation>после закрывающей строки ничего быть не может</translation>
    </message>
    <message>
        <source>the end line is {shape}</source>
        <extracomment>{shape} is the last line a patch file has, written in JSON.</extracomment>
        <translation>закрывающая строка имеет вид {shape}</translation>
    </message>
    <message>
        <source>the file holds {count} changes, its end line says {number}</source>
        <translation>изменений в файле: {count}, а в закрывающей строке указано: {number}</translation>
    </message>
    <message>
        <source>the patch has no end line after line {line}: it was cut short</source>
        <translation>в патче нет закрывающей строки после строки {line}: он обрезан</translation>
    </message>
    <message>
        <source>a change line has &quot;{key}&quot; or &quot;{other_key}&quot;</source>
        <extracomment>{key} and {other_key} are names of a patch file&apos;s members, as the file has them.</extracomment>
        <translation>в строке изменения должно быть &quot;{key}&quot; или &quot;{other_key}&quot;</translation>
    </message>
    <message>
        <source>a change is &quot;{changed}&quot;, &quot;{added}&quot; or &quot;{removed}&quot;, not &quot;{value}&quot;</source>
        <extracomment>{changed}, {added} and {removed} are the words a patch file has for the kinds of change, {value} what the file has instead.</extracomment>
        <translation>изменение бывает &quot;{changed}&quot;, &quot;{added}&quot; или &quot;{removed}&quot;, а не &quot;{value}&quot;</translation>
    </message>
    <message>
        <source>unknown member &quot;{key}&quot;</source>
        <translation>неизвестный элемент &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is missing</source>
        <translation>не хватает &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>an added record has its &quot;{key}&quot;</source>
        <translation>у добавленной записи должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; and &quot;{other_key}&quot; of a record are objects with its content</source>
        <translation>&quot;{key}&quot; и &quot;{other_key}&quot; записи — объекты с её содержимым</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is an array</source>
        <translation>&quot;{key}&quot; должен быть массивом</translation>
    </message>
    <message>
        <source>a line change is an object</source>
        <translation>изменение строки должно быть объектом</translation>
    </message>
    <message>
        <source>a line change names its field</source>
        <translation>изменение строки должно называть своё поле</translation>
    </message>
    <message>
        <source>no field is named &quot;{name}&quot; here</source>
        <translation>поля с именем &quot;{name}&quot; здесь нет</translation>
    </message>
    <message>
        <source>a line change has &quot;{key}&quot;</source>
        <translation>у изменения строки должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>a line change has &quot;{key}&quot; or &quot;{other_key}&quot;</source>
        <translation>у изменения строки должно быть &quot;{key}&quot; или &quot;{other_key}&quot;</translation>
    </message>
    <message>
        <source>an added line has &quot;{key}&quot;</source>
        <translation>у добавленной строки должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is a text</source>
        <translation>&quot;{key}&quot; должен быть текстом</translation>
    </message>
    <message>
        <source>a record&apos;s content is {shape} or {other_shape}</source>
        <extracomment>{shape} and {other_shape} are the two forms of a record&apos;s content in a patch file, as the file has them.</extracomment>
        <translation>содержимое записи — это {shape} или {other_shape}</translation>
    </message>
    <message>
        <source>a field is {shape} or {other_shape}</source>
        <extracomment>{shape} and {other_shape} are the two forms of a field in a patch file.</extracomment>
        <translation>поле записывается как {shape} или {other_shape}</translation>
    </message>
    <message>
        <source>bytes are written as a text of hex digits</source>
        <translation>байты записываются текстом из шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is a number from 0 to {number}</source>
        <translation>&quot;{key}&quot; должен быть числом от 0 до {number}</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is 1 to {size} bytes in Windows-1251, without a NUL</source>
        <translation>&quot;{key}&quot; — это от 1 до {size} байтов в Windows-1251, без нулевого байта</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; are the {size} bytes of the name</source>
        <translation>&quot;{key}&quot; должны быть всеми байтами имени (байтов: {size})</translation>
    </message>
    <message>
        <source>{field} is shown as bytes: its value needs them</source>
        <extracomment>{field} is a field&apos;s name.</extracomment>
        <translation>поле {field} показывается байтами: его значению нужны байты</translation>
    </message>
    <message>
        <source>&quot;{value}&quot; is not a number, as {field} takes</source>
        <translation>&quot;{value}&quot; — не число, а поле {field} принимает только числа</translation>
    </message>
    <message>
        <source>{file}: record {record} cannot be read</source>
        <translation>{file}: запись {record} не читается</translation>
    </message>
</context>
</TS>
